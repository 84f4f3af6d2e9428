<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name />
    <message id="TfAbout.Caption">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="TfAbout.btnVersion">
        <source>New version available?</source>
        <translation>New version available?</translation>
    </message>
    <message id="TfAbout.btnVersion.Hint">
        <source>Check for a new version</source>
        <translation>Check for a new version</translation>
    </message>
    <message id="TfAbout.btnSVLNews">
        <source>See version history</source>
        <translation>See version history</translation>
    </message>
    <message id="TfAbout.btnCLose">
        <source>Close (ESC)</source>
        <translation>Close (ESC)</translation>
    </message>
    <message id="TfInfo.Caption">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="TfInfo.btnOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="TfInfo.btnYes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="TfInfo.btnNo">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="TfInfo.btnCancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="TfSVMainWin2.btnOptions1">
        <source>1 Options</source>
        <translation>1 Options</translation>
    </message>
    <message id="TfSVMainWin2.btnPlaylist">
        <source>2 Files and Playlists</source>
        <translation>2 Files and Playlists</translation>
    </message>
    <message id="TfSVMainWin2.btnChnlCtrl">
        <source>3 MIDI Channels</source>
        <translation>3 MIDI Channels</translation>
    </message>
    <message id="TfSVMainWin2.btnEffects">
        <source>4 Main Effects</source>
        <translation>4 Main Effects</translation>
    </message>
    <message id="TfSVMainWin2.btnAudioFile">
        <source>5 Create audio file</source>
        <translation>5 Create audio file</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX">
        <source>6 Install SFVX file</source>
        <translation>6 Install SFVX file</translation>
    </message>
    <message id="TfSVMainWin2.btnLyrics">
        <source>7 Lyrics</source>
        <translation>7 Lyrics</translation>
    </message>
    <message id="TfSVMainWin2.btnTracksList">
        <source>Tracks &amp;&amp; Notes</source>
        <translation>Tracks &amp;&amp; Notes</translation>
    </message>
    <message id="TfSVMainWin2.btnExit">
        <source>EXIT</source>
        <translation>EXIT</translation>
    </message>
    <message id="TfSVMainWin2.btnChooseSF2.Hint">
        <source>Choose the default SoundFont</source>
        <translation>Choose the default SoundFont</translation>
    </message>
    <message id="IDS_1">
        <source>Choose Default SoundFont</source>
        <translation>Choose Default SoundFont</translation>
    </message>
    <message id="IDS_2">
        <source>Choose SoundFont for channel</source>
        <translation>Choose SoundFont for channel</translation>
    </message>
    <message id="IDS_3">
        <source>File already in use</source>
        <translation>File already in use</translation>
    </message>
    <message id="IDS_5">
        <source>ViXpacked SoundFont already installed</source>
        <translation>ViXpacked SoundFont already installed</translation>
    </message>
    <message id="strlaNewVersionFound">
        <source>A new version (%s) of the software is available and can be installed when you exit the program</source>
        <translation>A new version (%s) of the software is available and can be installed when you exit the program</translation>
    </message>
    <message id="strlnNothingFound">
        <source>Nothing right now! Come back later</source>
        <translation>Nothing right now! Come back later</translation>
    </message>
    <message id="strlaProceed">
        <source>. Proceed?</source>
        <translation>. Proceed?</translation>
    </message>
    <message id="strARRChangedSave">
        <source>The Arrangement has changed and can be saved in an Arrangement file with MIDI data. Save now?</source>
        <translation>The Arrangement has changed and can be saved in an Arrangement file with MIDI data. Save now?</translation>
    </message>
    <message id="noFileLoadedYet">
        <source>No file loaded yet</source>
        <translation>No file loaded yet</translation>
    </message>
    <message id="TExceptionForm.Caption">
        <source>%s - application error</source>
        <translation>%s - application error</translation>
    </message>
    <message id="TExceptionForm.Label1">
        <source>There was an error during the execution of this program. Please send this report for analysis.</source>
        <translation>There was an error during the execution of this program. Please send this report for analysis.</translation>
    </message>
    <message id="TExceptionForm.btnSend">
        <source>Send report</source>
        <translation>Send report</translation>
    </message>
    <message id="TExceptionForm.NotWritten">
        <source>The report could not be written in %s</source>
        <translation>The report could not be written in %s</translation>
    </message>
    <message id="TExceptionForm.Thanks">
        <source>Thanks for your cooperation!</source>
        <translation>Thanks for your cooperation!</translation>
    </message>
    <message id="TExceptionForm.NotSent">
        <source>The report could not be sent. It is kept in %s</source>
        <translation>The report could not be sent. It is kept in %s</translation>
    </message>
    <message id="TVersionCheck.NotVerified">
        <source>The update package could not be verified and was deleted.</source>
        <translation>The update package could not be verified and was deleted.</translation>
    </message>
    <message id="TVersionCheck.NotDownloaded">
        <source>Update file was not downloaded!</source>
        <translation>Update file was not downloaded!</translation>
    </message>
    <message id="TVersionCheck.Downloaded">
        <source>Downloaded </source>
        <translation>Downloaded </translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness">
        <source>Loudness</source>
        <translation>Loudness</translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness.Hint">
        <source>"Loudness" acts as a smoothing function for sound peaks</source>
        <translation>"Loudness" acts as a smoothing function for sound peaks</translation>
    </message>
    <message id="TChnlCtrlFrame.btnFX">
        <source>Effects</source>
        <translation>Effects</translation>
    </message>
    <message id="TfSVMainWin2.laDefaultSoundFont">
        <source>SoundFont:</source>
        <translation>SoundFont:</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMidi">
        <source>Open MIDI, Arrangement or MP3</source>
        <translation>Open MIDI, Arrangement or MP3</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMP3">
        <source>Open MP3 File</source>
        <translation>Open MP3 File</translation>
    </message>
    <message id="TfSVMainWin2.btnPlay">
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message id="TfSVMainWin2.btnStop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="TfSVMainWin2.btnPause.Hint">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="TfSVMainWin2.btnFastBack.Hint">
        <source>Rewind - Keep CTRL down to go to start of song</source>
        <translation>Rewind - Keep CTRL down to go to start of song</translation>
    </message>
    <message id="TfSVMainWin2.btnFastForw.Hint">
        <source>Fast forward - keep CTRL down to jump 10 bars</source>
        <translation>Fast forward - keep CTRL down to jump 10 bars</translation>
    </message>
    <message id="TfSVMainWin2.btnBackToStart.Hint">
        <source>Previous song</source>
        <translation>Previous song</translation>
    </message>
    <message id="TfSVMainWin2.btnNextSong.Hint">
        <source>Next song</source>
        <translation>Next song</translation>
    </message>
    <message id="IDS_33">
        <source> [Arr Changed]</source>
        <translation> [Arr Changed]</translation>
    </message>
    <message id="strlaNeedOneSF2">
        <source>You need to define at least one SoundFont at first!</source>
        <translation>You need to define at least one SoundFont at first!</translation>
    </message>
    <message id="strSongReadError">
        <source>Could not read "%s": it is no MIDI file or arrangement.</source>
        <translation>Could not read "%s": it is no MIDI file or arrangement.</translation>
    </message>
    <message id="strMP3DecodeError">
        <source>Could not decode "%s".</source>
        <translation>Could not decode "%s".</translation>
    </message>
    <message id="strSynthError">
        <source>Could not start the synth - unknown reason. Please try again</source>
        <translation>Could not start the synth - unknown reason. Please try again</translation>
    </message>
    <message id="strlaWritingFile">
        <source>Writing file "%s"</source>
        <translation>Writing file "%s"</translation>
    </message>
    <message id="strlaPleaseWait">
        <source> - please wait ...</source>
        <translation> - please wait ...</translation>
    </message>
    <message id="TfSVMainWin2.btnCancelWriting">
        <source>Cancel writing files</source>
        <translation>Cancel writing files</translation>
    </message>
    <message id="strlaExpanding">
        <source>Expanding audio samples from ViXpacked SoundFont</source>
        <translation>Expanding audio samples from ViXpacked SoundFont</translation>
    </message>
    <message id="strlaNewVersion">
        <source>A new version is available. Downloading</source>
        <translation>A new version is available. Downloading</translation>
    </message>
    <message id="TMyFontDialog.Caption">
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message id="TMyFontDialog.BtnB">
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message id="TMyFontDialog.BtnI">
        <source>Italic</source>
        <translation>Italic</translation>
    </message>
    <message id="TMyFontDialog.cbAutoFontSize">
        <source>Automatic font size</source>
        <translation>Automatic font size</translation>
    </message>
    <message id="TMyFontDialog.Labelsample">
        <source>AaBbYyZz Sample</source>
        <translation>AaBbYyZz Sample</translation>
    </message>
    <message id="TMyFontDialog.BtnOK">
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message id="TMyFontDialog.BtnCancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="TfLyrics.laChordsCaption">
        <source>Chords:</source>
        <translation>Chords:</translation>
    </message>
    <message id="TfLyrics.ImageError">
        <source>Could not open image</source>
        <translation>Could not open image</translation>
    </message>
    <message id="TfLyrics.Caption">
        <source>Karaoke</source>
        <translation>Karaoke</translation>
    </message>
    <message id="TfLyrics.cbShowSecond">
        <source>Show Secondary window</source>
        <translation>Show Secondary window</translation>
    </message>
    <message id="TfLyrics.cbFullScreen2">
        <source>Fullscreen</source>
        <translation>Fullscreen</translation>
    </message>
    <message id="TfLyrics.grpEditWindow">
        <source>Edit  window:</source>
        <translation>Edit  window:</translation>
    </message>
    <message id="TfLyrics.rbPrimary">
        <source>Primary</source>
        <translation>Primary</translation>
    </message>
    <message id="TfLyrics.rbSecondary">
        <source>Secondary</source>
        <translation>Secondary</translation>
    </message>
    <message id="TfLyrics.cbShowChords">
        <source>Show Chords</source>
        <translation>Show Chords</translation>
    </message>
    <message id="TfLyrics.btnFont1">
        <source>Primary font</source>
        <translation>Primary font</translation>
    </message>
    <message id="TfLyrics.btnFont2">
        <source>Secondary font</source>
        <translation>Secondary font</translation>
    </message>
    <message id="TfLyrics.pickForeground">
        <source>Foreground text color</source>
        <translation>Foreground text color</translation>
    </message>
    <message id="TfLyrics.pickBackground">
        <source>Background text color</source>
        <translation>Background text color</translation>
    </message>
    <message id="TfLyrics.pickPaintbox">
        <source>Window background color</source>
        <translation>Window background color</translation>
    </message>
    <message id="TfLyrics.cbBkgImage.None">
        <source>None (solid color)</source>
        <translation>None (solid color)</translation>
    </message>
    <message id="TfLyrics.btnAddImage">
        <source>Add Image</source>
        <translation>Add Image</translation>
    </message>
    <message id="TfLyrics.btnRemoveImg">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="TfLyrics.laLyricsSync">
        <source>Sync Time Correction (sec)</source>
        <translation>Sync Time Correction (sec)</translation>
    </message>
    <message id="TfLyrics.spboxLyricsSync.Hint">
        <source>Value &gt; 0: text earlier</source>
        <translation>Value &gt; 0: text earlier</translation>
    </message>
    <message id="TfLyrics.cbFloating">
        <source>Floating Primary window</source>
        <translation>Floating Primary window</translation>
    </message>
    <message id="TfLyrics.cbShortChords">
        <source>Short Chords</source>
        <translation>Short Chords</translation>
    </message>
    <message id="TfLyrics.cbLyricsFade">
        <source>Fade text</source>
        <translation>Fade text</translation>
    </message>
    <message id="Font_size">
        <source>Font size</source>
        <translation>Font size</translation>
    </message>
    <message id="TfLyrics.laChord.None">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="TfLyrics.OpenDialog1">
        <source>Select background image</source>
        <translation>Select background image</translation>
    </message>
    <message id="TfLyrics2.btnFullScreen.Hint">
        <source>Enter full screen</source>
        <translation>Enter full screen</translation>
    </message>
    <message id="TfLyrics2.btnExitFullScreen.Hint">
        <source>Exit full screen</source>
        <translation>Exit full screen</translation>
    </message>
    <message id="TfLyrics2.Button1">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="TfLyrics2.Button1.Hint">
        <source>Reset window position</source>
        <translation>Reset window position</translation>
    </message>
    <message id="TframeOptions.cbAutoPlay">
        <source>Always play file after opened</source>
        <translation>Always play file after opened</translation>
    </message>
    <message id="TframeOptions.cbRepeatAll">
        <source>When playing a Playlist or Explorer list: repeat all  files</source>
        <translation>When playing a Playlist or Explorer list: repeat all  files</translation>
    </message>
    <message id="UnitPickFolder.Title">
        <source>Select Directory</source>
        <translation>Select Directory</translation>
    </message>
    <message id="UnitPickFolder.OK">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="TfFilesFound.Caption">
        <source>Files found</source>
        <translation>Files found</translation>
    </message>
    <message id="TfFilesFound.laPhrase">
        <source>Enter search phrase (incl. wildcards)</source>
        <translation>Enter search phrase (incl. wildcards)</translation>
    </message>
    <message id="TfFilesFound.btnFindNow">
        <source>Search now</source>
        <translation>Search now</translation>
    </message>
    <message id="TfFilesFound.btnOpenFile">
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message id="TfFilesFound.btnAddToPlaylist">
        <source>Add checked to Playlist</source>
        <translation>Add checked to Playlist</translation>
    </message>
    <message id="TfFilesFound.btnAll">
        <source>[X] All</source>
        <translation>[X] All</translation>
    </message>
    <message id="TfFilesFound.btnClose">
        <source>Close (ESC)</source>
        <translation>Close (ESC)</translation>
    </message>
    <message id="TfFilesFound.strEmptySearch">
        <source>Search string cannot be empty</source>
        <translation>Search string cannot be empty</translation>
    </message>
    <message id="TfFilesFound.strNoTopFolder">
        <source>You must at first set the top folder</source>
        <translation>You must at first set the top folder</translation>
    </message>
    <message id="TfFilesFound.strNothingFound">
        <source>Nothing found</source>
        <translation>Nothing found</translation>
    </message>
    <message id="TtabFilesFrame.laExplorer">
        <source>Explorer</source>
        <translation>Explorer</translation>
    </message>
    <message id="TtabFilesFrame.btnFolder">
        <source>Folder ...</source>
        <translation>Folder ...</translation>
    </message>
    <message id="TtabFilesFrame.btnFindFiles">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="TtabFilesFrame.btnAddChecked.Hint">
        <source>Add selected file(s) to Playlist</source>
        <translation>Add selected file(s) to Playlist</translation>
    </message>
    <message id="TtabFilesFrame.gbPlaylist">
        <source>Playlist</source>
        <translation>Playlist</translation>
    </message>
    <message id="TtabFilesFrame.edNewPList">
        <source>New playlist</source>
        <translation>New playlist</translation>
    </message>
    <message id="TtabFilesFrame.btnNewPlaylist">
        <source>New list</source>
        <translation>New list</translation>
    </message>
    <message id="TtabFilesFrame.btnDelPlaylist">
        <source>Delete list</source>
        <translation>Delete list</translation>
    </message>
    <message id="TtabFilesFrame.btnAcceptNew">
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message id="TtabFilesFrame.btnCancelNew">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="TtabFilesFrame.btnSaveList">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile">
        <source>Add File...</source>
        <translation>Add File...</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile.Hint">
        <source>Click here to open a file dialog to search</source>
        <translation>Click here to open a file dialog to search</translation>
    </message>
    <message id="TtabFilesFrame.RemoveFile">
        <source>Remove File</source>
        <translation>Remove File</translation>
    </message>
    <message id="TtabFilesFrame.RemoveAll">
        <source>Remove All</source>
        <translation>Remove All</translation>
    </message>
    <message id="TtabFilesFrame.PlayFiles">
        <source>Play files</source>
        <translation>Play files</translation>
    </message>
    <message id="TtabFilesFrame.PlayListFiles">
        <source>Play list</source>
        <translation>Play list</translation>
    </message>
    <message id="TtabFilesFrame.cbPlayCheckedOnly">
        <source>Play checked only (in "Explorer")</source>
        <translation>Play checked only (in "Explorer")</translation>
    </message>
    <message id="TtabFilesFrame.laSearch">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="TtabFilesFrame.btnClear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="TtabFilesFrame.strSelectFolder">
        <source>Select folder</source>
        <translation>Select folder</translation>
    </message>
    <message id="TtabFilesFrame.strLeftOut">
        <source>%1 entries left out (missing or not playable files):</source>
        <translation>%1 entries left out (missing or not playable files):</translation>
    </message>
    <message id="TtabFilesFrame.strSaveFailed">
        <source>The playlist could not be saved as "%s".</source>
        <translation>The playlist could not be saved as "%s".</translation>
    </message>
    <message id="TtabFilesFrame.strPlaylistChanged">
        <source>Playlist has changed. Save now?</source>
        <translation>Playlist has changed. Save now?</translation>
    </message>
    <message id="TtabFilesFrame.strNameEmpty">
        <source>Name cannot be empty!</source>
        <translation>Name cannot be empty!</translation>
    </message>
    <message id="TtabFilesFrame.strNameInvalid">
        <source>Invalid name!</source>
        <translation>Invalid name!</translation>
    </message>
    <message id="TtabFilesFrame.strNameNotUnique">
        <source>Name must be unique!</source>
        <translation>Name must be unique!</translation>
    </message>
    <message id="TtabFilesFrame.strDeleteList">
        <source>Are you sure you want to delete the list (and file)?</source>
        <translation>Are you sure you want to delete the list (and file)?</translation>
    </message>
    <message id="TtabFilesFrame.strRecycleFailed">
        <source>The playlist file could not be moved to the trash: %s</source>
        <translation>The playlist file could not be moved to the trash: %s</translation>
    </message>
    <message id="TtabFilesFrame.strAddFiles">
        <source>Add files to the playlist</source>
        <translation>Add files to the playlist</translation>
    </message>
    <message id="TtabFilesFrame.strBadFileName">
        <source>Bad file name: </source>
        <translation>Bad file name: </translation>
    </message>
    <message id="TtabFilesFrame.strAdding">
        <source>Adding %1 files</source>
        <translation>Adding %1 files</translation>
    </message>
    <message id="TtabFilesFrame.strRemoveAll">
        <source>Are you sure you want to remove all?</source>
        <translation>Are you sure you want to remove all?</translation>
    </message>
    <message id="TtabFilesFrame.ColumnName">
        <source>File Name</source>
        <translation>File Name</translation>
    </message>
    <message id="TtabFilesFrame.ColumnModifiedDate">
        <source>Date Modified</source>
        <translation>Date Modified</translation>
    </message>
    <message id="TtabFilesFrame.colFileName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="TtabFilesFrame.colLength">
        <source>Length</source>
        <translation>Length</translation>
    </message>
    <message id="TtabFilesFrame.colDateTime">
        <source>Date Modified</source>
        <translation>Date Modified</translation>
    </message>
    <message id="TfSVMainWin2.btnMenuSF2.Hint">
        <source>Choose the default SoundFont from the list</source>
        <translation>Choose the default SoundFont from the list</translation>
    </message>
    <message id="strChangeSF2forAll">
        <source>Some channels use a SoundFont of their own. Use the new default SoundFont for all channels?</source>
        <translation>Some channels use a SoundFont of their own. Use the new default SoundFont for all channels?</translation>
    </message>
    <message id="strCouldNotExtract">
        <source>Could not extract data. Reason: </source>
        <translation>Could not extract data. Reason: </translation>
    </message>
    <message id="IDS_44">
        <source> is not of correct format. Not decompressed.</source>
        <translation> is not of correct format. Not decompressed.</translation>
    </message>
    <message id="TfSF2_Presets.Caption">
        <source>SoundFont Presets</source>
        <translation>SoundFont Presets</translation>
    </message>
    <message id="TfSF2_Presets.Label1">
        <source>Select SoundFont Preset for MIDI:</source>
        <translation>Select SoundFont Preset for MIDI:</translation>
    </message>
    <message id="TfSF2_Presets.Label2">
        <source>Midi Channel:</source>
        <translation>Midi Channel:</translation>
    </message>
    <message id="TfSF2_Presets.Label3">
        <source>Bank:</source>
        <translation>Bank:</translation>
    </message>
    <message id="TfSF2_Presets.btnOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="TfSF2_Presets.btnCancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="TPresetsTreeForm.colTime">
        <source>Bar:Beat:Tick</source>
        <translation>Bar:Beat:Tick</translation>
    </message>
    <message id="TPresetsTreeForm.colProgram">
        <source>MIDI Program</source>
        <translation>MIDI Program</translation>
    </message>
    <message id="TPresetsTreeForm.colPreset">
        <source>SoundFont Preset</source>
        <translation>SoundFont Preset</translation>
    </message>
    <message id="TPresetsTreeForm.Caption">
        <source>Choose Preset (ESC=Close)</source>
        <translation>Choose Preset (ESC=Close)</translation>
    </message>
    <message id="TPresetsTreeForm.tabGM">
        <source>General Midi</source>
        <translation>General Midi</translation>
    </message>
    <message id="TPresetsTreeForm.tabSoundFont">
        <source>SoundFont</source>
        <translation>SoundFont</translation>
    </message>
    <message id="TfSoundFonts.Caption">
        <source>Choose SoundFont (ESC=Close)</source>
        <translation>Choose SoundFont (ESC=Close)</translation>
    </message>
    <message id="TfSoundFonts.Open">
        <source>Open ...</source>
        <translation>Open ...</translation>
    </message>
    <message id="TfSVMainWin2.btnManageSFs">
        <source>Manage SoundFonts</source>
        <translation>Manage SoundFonts</translation>
    </message>
    <message id="strFileIsInUse">
        <source>File is in use and cannot be reinstalled now.</source>
        <translation>File is in use and cannot be reinstalled now.</translation>
    </message>
    <message id="strExtExists">
        <source>The extracted file exists. Overwrite?</source>
        <translation>The extracted file exists. Overwrite?</translation>
    </message>
    <message id="strSTDSf2">
        <source>Alternative Default GM SoundFont:</source>
        <translation>Alternative Default GM SoundFont:</translation>
    </message>
    <message id="TfRemoveSF2.Caption">
        <source>Remove SoundFont from list</source>
        <translation>Remove SoundFont from list</translation>
    </message>
    <message id="TfRemoveSF2.lbSoundFonts.Hint">
        <source>Double-click to set as default</source>
        <translation>Double-click to set as default</translation>
    </message>
    <message id="TfRemoveSF2.btnRemove">
        <source>Remove from list</source>
        <translation>Remove from list</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall">
        <source>Reinstall</source>
        <translation>Reinstall</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall.Hint">
        <source>Extract and install</source>
        <translation>Extract and install</translation>
    </message>
    <message id="TfRemoveSF2.btnUninstall">
        <source>Uninstall</source>
        <translation>Uninstall</translation>
    </message>
    <message id="TfRemoveSF2.btnAll">
        <source>(Un)Select All</source>
        <translation>(Un)Select All</translation>
    </message>
    <message id="TfRemoveSF2.btnClose">
        <source>Close (ESC)</source>
        <translation>Close (ESC)</translation>
    </message>
    <message id="TfRemoveSF2.gbSTDSF2.Hint">
        <source>Must be a complete GM SoundFont</source>
        <translation>Must be a complete GM SoundFont</translation>
    </message>
    <message id="TfRemoveSF2.btnStandard">
        <source>Use selected</source>
        <translation>Use selected</translation>
    </message>
    <message id="TfRemoveSF2.laStandard">
        <source>Set the selected SoundFont to an alternative default GM (to look for missing Presets)</source>
        <translation>Set the selected SoundFont to an alternative default GM (to look for missing Presets)</translation>
    </message>
    <message id="TfRemoveSF2.Wait">
        <source>Wait...</source>
        <translation>Wait...</translation>
    </message>
    <message id="TfRemoveSF2.NoUninstallDefault">
        <source>You cannot uninstall the Default SoundFont</source>
        <translation>You cannot uninstall the Default SoundFont</translation>
    </message>
    <message id="strNotGMFile">
        <source>File is not GM type</source>
        <translation>File is not GM type</translation>
    </message>
</context>
</TS>
