# The encoder tests load the run-time libraries from the program folder (beside the test binary)
# and decode what the writers produced with independent decoders.
pkg_check_modules(SV_TEST_DECODERS REQUIRED IMPORTED_TARGET libmpg123 libavformat libavcodec libavutil)
target_link_libraries(output_tests PRIVATE PkgConfig::SV_TEST_DECODERS)
add_dependencies(output_tests lame64 faac64 mp4v2x64 vorbis64)

# Stub libraries, each in a folder of its own, with the exports of a library but one.
set(SV_STUB_DIR ${CMAKE_BINARY_DIR}/encoder_stubs)
target_compile_definitions(output_tests PRIVATE SV_STUB_DIR="${SV_STUB_DIR}")

set(lame_exports beInitStream beEncodeChunk beDeinitStream beCloseStream beWriteVBRHeader beFlushNoGap beWriteInfoTag)
set(faac_exports faacEncOpen faacEncGetCurrentConfiguration faacEncSetConfiguration faacEncGetDecoderSpecificInfo
  faacEncEncode faacEncClose faacEncSetConfigVals)
set(mp4v2_exports MP4CreateEx MP4SetTimeScale MP4AddAudioTrack MP4SetAudioProfileLevel MP4SetTrackESConfiguration
  MP4SetMetadataTool MP4SetMetadataComment MP4SetMetadataYear MP4SetMetadataName MP4SetMetadataArtist
  MP4SetMetadataWriter MP4SetMetadataGenre MP4SetMetadataAlbum MP4WriteSample MP4Close)
set(vorbis_exports vorbis_info_init vorbis_info_clear vorbis_comment_init vorbis_comment_add_tag vorbis_comment_clear
  vorbis_block_init vorbis_block_clear vorbis_dsp_clear vorbis_analysis vorbis_analysis_init vorbis_analysis_headerout
  vorbis_analysis_buffer vorbis_analysis_wrote vorbis_analysis_blockout vorbis_bitrate_addblock
  vorbis_bitrate_flushpacket vorbis_encode_init vorbis_encode_setup_vbr vorbis_encode_setup_init ogg_stream_init
  ogg_stream_clear ogg_page_eos ogg_stream_packetin ogg_stream_pageout ogg_stream_flush)

# encoder_stub(<folder> <file name> <export list> <omitted export or "">)
function(encoder_stub folder file exports omit)
  set(source "/* generated: exports of ${file} without ${omit} */\n")
  foreach(name IN LISTS ${exports})
    if(NOT name STREQUAL omit)
      string(APPEND source "void ${name}(void) {}\n")
    endif()
  endforeach()
  set(src ${SV_STUB_DIR}/src/${folder}-${file}.c)
  file(WRITE ${src} "${source}")
  set(target stub_${folder}_${file})
  string(MAKE_C_IDENTIFIER ${target} target)
  add_library(${target} SHARED ${src})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${file}
    LIBRARY_OUTPUT_DIRECTORY ${SV_STUB_DIR}/${folder})
  add_dependencies(output_tests ${target})
endfunction()

encoder_stub(lame-no-info-tag libLAME64.so lame_exports beWriteInfoTag)
encoder_stub(faac-no-config-vals libfaaclib64.so faac_exports faacEncSetConfigVals)
encoder_stub(faac-only libfaaclib64.so faac_exports "")
encoder_stub(mp4v2-no-album libfaaclib64.so faac_exports "")
encoder_stub(mp4v2-no-album libmp4v2x64.so mp4v2_exports MP4SetMetadataAlbum)
encoder_stub(vorbis-no-eos libvorbis64.so vorbis_exports ogg_page_eos)
file(MAKE_DIRECTORY ${SV_STUB_DIR}/empty)
