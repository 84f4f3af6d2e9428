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
    <message id="TtabFilesFrame.btnPathMore.Hint">
        <source>Folders further up the path</source>
        <translation>Folders further up the path</translation>
    </message>
    <message id="strInstanceLockUnusable">
        <source>The program cannot make sure that it runs only once: %s. This instance will exit.</source>
        <translation>The program cannot make sure that it runs only once: %s. This instance will exit.</translation>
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
    <message id="TfSVMainWin2.laVBR">
        <source>VBR Quality preset:</source>
        <translation>VBR Quality preset:</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Low">
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Normal">
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Medium">
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.High">
        <source>High</source>
        <translation>High</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.VeryHigh">
        <source>Very high</source>
        <translation>Very high</translation>
    </message>
    <message id="TfSVMainWin2.cbNotVBR">
        <source>Not VBR but Bitrate:</source>
        <translation>Not VBR but Bitrate:</translation>
    </message>
    <message id="TfSVMainWin2.rbInMidiFolder">
        <source>The same folders as the source file (source name -&gt; file name)</source>
        <translation>The same folders as the source file (source name -&gt; file name)</translation>
    </message>
    <message id="TfSVMainWin2.rbInFolder">
        <source>In the folder:</source>
        <translation>In the folder:</translation>
    </message>
    <message id="TfSVMainWin2.btnFolder">
        <source>Choose folder and file name</source>
        <translation>Choose folder and file name</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveChannels">
        <source>Save audio for each MIDI channel separately</source>
        <translation>Save audio for each MIDI channel separately</translation>
    </message>
    <message id="TfSVMainWin2.cbMaximize">
        <source>Maximize volume level</source>
        <translation>Maximize volume level</translation>
    </message>
    <message id="TfSVMainWin2.laMaxLevel">
        <source> dB level (0 = max)</source>
        <translation> dB level (0 = max)</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveLyrics">
        <source>Save file with Karaoke lyrics</source>
        <translation>Save file with Karaoke lyrics</translation>
    </message>
    <message id="TfSVMainWin2.gbSaveIn">
        <source>Save In</source>
        <translation>Save In</translation>
    </message>
    <message id="TfSVMainWin2.btnNewPlay">
        <source>Save current file only</source>
        <translation>Save current file only</translation>
    </message>
    <message id="TframeOptions.SystemDefault">
        <source>System default</source>
        <translation>System default</translation>
    </message>
    <message id="TframeOptions.NullEndpoint">
        <source>Null output (no sound)</source>
        <translation>Null output (no sound)</translation>
    </message>
    <message id="strlaItalian">
        <source>Italian</source>
        <translation>Italian</translation>
    </message>
    <message id="strlaSpanish">
        <source>Spanish</source>
        <translation>Spanish</translation>
    </message>
    <message id="strlaGerman">
        <source>German</source>
        <translation>German</translation>
    </message>
    <message id="laFrench">
        <source>French</source>
        <translation>French</translation>
    </message>
    <message id="strlaEnglish">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="TfSVMainWin2.SaveMidiDialog">
        <source>Save MIDI file (without Arrangement)</source>
        <translation>Save MIDI file (without Arrangement)</translation>
    </message>
    <message id="TfSVMainWin2.SaveArr.Hint">
        <source>Save Arrangement (*.svl)</source>
        <translation>Save Arrangement (*.svl)</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveArr">
        <source>Save Arr</source>
        <translation>Save Arr</translation>
    </message>
    <message id="TfSVMainWin2.SaveArrAs.Hint">
        <source>Save Arr As...</source>
        <translation>Save Arr As...</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveMidi">
        <source>Save MIDI file</source>
        <translation>Save MIDI file</translation>
    </message>
    <message id="TfSVMainWin2.UnmuteAll.Hint">
        <source>Enable all MIDI channels (except 4 if always muted) </source>
        <translation>Enable all MIDI channels (except 4 if always muted) </translation>
    </message>
    <message id="strlaNormalScreen">
        <source>Normal Screen</source>
        <extracomment>The full-screen button while the window is in full screen</extracomment>
        <translation>Normal Screen</translation>
    </message>
    <message id="TframeOptions.MoveFiles">
        <source>All SFVX files will now be moved to the new folder</source>
        <translation>All SFVX files will now be moved to the new folder</translation>
    </message>
    <message id="TframeOptions.MoveFailed">
        <source>Could not move all files</source>
        <translation>Could not move all files</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness">
        <source>Loudness</source>
        <translation>Loudness</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness.Hint">
        <source>"Loudness" acts as a smoothing function for sound peaks</source>
        <translation>"Loudness" acts as a smoothing function for sound peaks</translation>
    </message>
    <message id="TfSVMainWin2.btnPan0.Hint">
        <source>Press to reset</source>
        <translation>Press to reset</translation>
    </message>
    <message id="TfSVMainWin2.btnPitchReset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="TfSVMainWin2.laPitchCaption">
        <source>Transpose</source>
        <translation>Transpose</translation>
    </message>
    <message id="TfSVMainWin2.laTempoCaption">
        <source>Tempo factor</source>
        <translation>Tempo factor</translation>
    </message>
    <message id="TfSVMainWin2.btnFullScreen">
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message id="TfSVMainWin2.btnAbout">
        <source>About Sonavell64</source>
        <translation>About Sonavell64</translation>
    </message>
    <message id="TfSVMainWin2.btnHelp.Hint">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="TframeOptions.gbMIDIIn">
        <source>Live playback (MIDI In)</source>
        <translation>Live playback (MIDI In)</translation>
    </message>
    <message id="TframeOptions.cbWASAP1">
        <source>Use WASAPI audio output</source>
        <translation>Use WASAPI audio output</translation>
    </message>
    <message id="TframeOptions.Label2">
        <source>Select MIDI input port</source>
        <translation>Select MIDI input port</translation>
    </message>
    <message id="TframeOptions.cbMidiInChnl1">
        <source>Use MIDI channel 1 only</source>
        <translation>Use MIDI channel 1 only</translation>
    </message>
    <message id="TframeOptions.cbTrayIcon">
        <source>Minimize to the notification area</source>
        <oldsource>Minimize to Windows' notification area</oldsource>
        <translation>Minimize to the notification area</translation>
    </message>
    <message id="TframeOptions.cbStartAtLoad">
        <source>Start Live playback at program start-up</source>
        <translation>Start Live playback at program start-up</translation>
    </message>
    <message id="TframeOptions.gbChannelOptions">
        <source>Channel Options</source>
        <translation>Channel Options</translation>
    </message>
    <message id="TframeOptions.btnPlayAll">
        <source>Unmute all channels</source>
        <translation>Unmute all channels</translation>
    </message>
    <message id="TframeOptions.cbCC91Reverb">
        <source>Allow MIDI CC#91 to set Reverb</source>
        <translation>Allow MIDI CC#91 to set Reverb</translation>
    </message>
    <message id="TframeOptions.cbCC93Chorus">
        <source>Allow MIDI CC#93 to set Chorus</source>
        <translation>Allow MIDI CC#93 to set Chorus</translation>
    </message>
    <message id="TframeOptions.cbChnl4Muted">
        <source>Keep MIDI Channel 4 muted</source>
        <translation>Keep MIDI Channel 4 muted</translation>
    </message>
    <message id="TframeOptions.gbMIDIPlayback">
        <source>MIDI/MP3 Playback</source>
        <translation>MIDI/MP3 Playback</translation>
    </message>
    <message id="TframeOptions.cbSkipSilenceStart">
        <source>Skip initial silence (also when creating an audio file)</source>
        <translation>Skip initial silence (also when creating an audio file)</translation>
    </message>
    <message id="TframeOptions.Label1">
        <source>Fade in (sec)</source>
        <translation>Fade in (sec)</translation>
    </message>
    <message id="TframeOptions.Label3">
        <source>Fade out (sec)</source>
        <translation>Fade out (sec)</translation>
    </message>
    <message id="TframeOptions.gbStdOutPort">
        <source>Select standard audio out port</source>
        <translation>Select standard audio out port</translation>
    </message>
    <message id="TframeOptions.btnTestPlayback">
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message id="TframeOptions.gbSFVXFolder">
        <source>Select folder for SFVX data</source>
        <translation>Select folder for SFVX data</translation>
    </message>
    <message id="TframeOptions.btnSelectFolder">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="strlaNoAudioDevice">
        <source>There are no audio devices on this computer! Nothing to do.</source>
        <translation>There are no audio devices on this computer! Nothing to do.</translation>
    </message>
    <message id="TframeOptions.Done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="TfSaveMidi.Caption">
        <source>Save MIDI file</source>
        <translation>Save MIDI file</translation>
    </message>
    <message id="TfSaveMidi.Label1">
        <source>You have changed items that can be saved in the MIDI file. Choose what you want to do with these.</source>
        <translation>You have changed items that can be saved in the MIDI file. Choose what you want to do with these.</translation>
    </message>
    <message id="TfSaveMidi.cbTranspose">
        <source>Transpose notes?</source>
        <translation>Transpose notes?</translation>
    </message>
    <message id="TfSaveMidi.cbVolume">
        <source>Save changes to CC 7 Volume?</source>
        <translation>Save changes to CC 7 Volume?</translation>
    </message>
    <message id="TfSaveMidi.cbPan">
        <source>Save changes to CC 10 Pan</source>
        <translation>Save changes to CC 10 Pan</translation>
    </message>
    <message id="TfSaveMidi.cbProgram">
        <source>Save changes to MIDI Programs?</source>
        <translation>Save changes to MIDI Programs?</translation>
    </message>
    <message id="TfSaveMidi.btnYes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="TfSaveMidi.btnNo">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="TfSaveMidi.btnCancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="TfSaveMidi.btnYesToAll">
        <source>Yes to All</source>
        <translation>Yes to All</translation>
    </message>
    <message id="TChnlEffectsForm.colCC">
        <source>CC#</source>
        <translation>CC#</translation>
    </message>
    <message id="TChnlEffectsForm.colName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="TChnlEffectsForm.colValue">
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message id="TChnlEffectsForm.laPITCH">
        <source>PITCH</source>
        <translation>PITCH</translation>
    </message>
    <message id="TChnlEffectsForm.btnResetPitch">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="TChnlEffectsForm.laVOLUME">
        <source>VOLUME</source>
        <translation>VOLUME</translation>
    </message>
    <message id="TChnlEffectsForm.btnClose">
        <source>Close (ESC)</source>
        <translation>Close (ESC)</translation>
    </message>
    <message id="idCaption">
        <source>Effects for MIDI channel</source>
        <translation>Effects for MIDI channel</translation>
    </message>
    <message id="TFrameEffects.laGain">
        <source>Pregain</source>
        <translation>Pregain</translation>
    </message>
    <message id="TFrameEffects.laThreshold">
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message id="TFrameEffects.laKnee">
        <source>Knee width</source>
        <translation>Knee width</translation>
    </message>
    <message id="TFrameEffects.laRatio">
        <source>Ratio</source>
        <translation>Ratio</translation>
    </message>
    <message id="TFrameEffects.laAttack">
        <source>Attack</source>
        <translation>Attack</translation>
    </message>
    <message id="TFrameEffects.laRelease">
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message id="TFrameEffects.laLFO1Mix">
        <source>LFO1 Mix</source>
        <translation>LFO1 Mix</translation>
    </message>
    <message id="TFrameEffects.laLFO1Fq">
        <source>LFO1 Freq</source>
        <translation>LFO1 Freq</translation>
    </message>
    <message id="TFrameEffects.laLFO2Mix">
        <source>LFO2 Mix</source>
        <translation>LFO2 Mix</translation>
    </message>
    <message id="TFrameEffects.laLFO2Fq">
        <source>LFO2 Freq</source>
        <translation>LFO2 Freq</translation>
    </message>
    <message id="TFrameEffects.laRevMix">
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message id="TFrameEffects.laBassLvl">
        <source>Bass level</source>
        <translation>Bass level</translation>
    </message>
    <message id="TFrameEffects.laMidLvl">
        <source>Mid level</source>
        <translation>Mid level</translation>
    </message>
    <message id="TFrameEffects.laTrebleLvl">
        <source>Treble level</source>
        <translation>Treble level</translation>
    </message>
    <message id="TFrameEffects.rReverb">
        <source>Reverb</source>
        <translation>Reverb</translation>
    </message>
    <message id="TFrameEffects.rChorus">
        <source>Chorus</source>
        <translation>Chorus</translation>
    </message>
    <message id="TFrameEffects.rCompressor">
        <source>Compressor</source>
        <translation>Compressor</translation>
    </message>
    <message id="TFrameEffects.rEqualizer">
        <source>Equalizer</source>
        <translation>Equalizer</translation>
    </message>
    <message id="TFrameEffects.cbEnabled">
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message id="TFrameEffects.gbReverbPresets">
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message id="TFrameEffects.rbSubtleRV">
        <source>Subtle</source>
        <translation>Subtle</translation>
    </message>
    <message id="TFrameEffects.rbDarkRV">
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message id="TFrameEffects.rbCupboardRV">
        <source>Cupboard</source>
        <translation>Cupboard</translation>
    </message>
    <message id="TFrameEffects.rbClubRV">
        <source>Club</source>
        <translation>Club</translation>
    </message>
    <message id="TFrameEffects.rbStadiumRV">
        <source>Stadium</source>
        <translation>Stadium</translation>
    </message>
    <message id="TFrameEffects.laSavedPresets">
        <source>Saved Presets</source>
        <translation>Saved Presets</translation>
    </message>
    <message id="TFrameEffects.btnAddPreset.Hint">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="TFrameEffects.btnDelPreset.Hint">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="TFrameEffects.btnSaveAsDefault">
        <source>Save all effects as default</source>
        <translation>Save all effects as default</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.Hint">
        <source>Handle VST effects for the main output</source>
        <translation>Handle VST effects for the main output</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.HintChannel">
        <source>Handle VST effects for the MIDI channel</source>
        <translation>Handle VST effects for the MIDI channel</translation>
    </message>
    <message id="TFrameEffects.lbVSTPlugins.Hint">
        <source>Double-click to edit</source>
        <translation>Double-click to edit</translation>
    </message>
    <message id="TFrameEffects.btnAddOne">
        <source>Add VST Effect</source>
        <translation>Add VST Effect</translation>
    </message>
    <message id="TFrameEffects.btnRemove">
        <source>Remove effect</source>
        <translation>Remove effect</translation>
    </message>
    <message id="TFrameEffects.btnEditVST">
        <source>Show/Hide Editor</source>
        <translation>Show/Hide Editor</translation>
    </message>
    <message id="TFrameEffects.strAddPreset">
        <source>Add %s preset</source>
        <translation>Add %s preset</translation>
    </message>
    <message id="TFrameEffects.strPresetName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="TFrameEffects.strNewPreset">
        <source>New preset</source>
        <translation>New preset</translation>
    </message>
    <message id="TFrameEffects.strBadPresetName">
        <source>"%s" cannot be a preset name. A name must not be empty, begin or end with a blank, begin with "[", ";" or "#", or hold "=" or a line break.</source>
        <translation>"%s" cannot be a preset name. A name must not be empty, begin or end with a blank, begin with "[", ";" or "#", or hold "=" or a line break.</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects">
        <source>VST Effects (%d)</source>
        <translation>VST Effects (%d)</translation>
    </message>
    <message id="TfVSTPluginEditor.Caption">
        <source>VST Plugin Editor</source>
        <translation>VST Plugin Editor</translation>
    </message>
    <message id="TfVSTPluginEditor.Label1">
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message id="TfVSTPluginEditor.cbEnabled">
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message id="TfVSTPluginEditor.btnClose.Hint">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="TfVSTPluginsForm.Caption">
        <source>VST Plugins</source>
        <translation>VST Plugins</translation>
    </message>
    <message id="TfVSTPluginsForm.laFolders">
        <source>VST plugin folders</source>
        <translation>VST plugin folders</translation>
    </message>
    <message id="TfVSTPluginsForm.laPlugins">
        <source>VST effects found</source>
        <translation>VST effects found</translation>
    </message>
    <message id="TfVSTPluginsForm.btnFolders">
        <source>Add VST folder</source>
        <translation>Add VST folder</translation>
    </message>
    <message id="TfVSTPluginsForm.btnScan">
        <source>Scan folder</source>
        <translation>Scan folder</translation>
    </message>
    <message id="TfVSTPluginsForm.btnDropFolder">
        <source>Remove folder</source>
        <translation>Remove folder</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddOne">
        <source>Add single file</source>
        <translation>Add single file</translation>
    </message>
    <message id="TfVSTPluginsForm.btnRemove">
        <source>Remove plugin</source>
        <translation>Remove plugin</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddToBus">
        <source>Add to "VST Effects"</source>
        <translation>Add to "VST Effects"</translation>
    </message>
    <message id="TfVSTPluginsForm.btnClose">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="TfVSTPluginsForm.strListed">
        <source>%d plugins listed</source>
        <translation>%d plugins listed</translation>
    </message>
    <message id="TfVSTPluginsForm.str32Bit">
        <source>32 bit version</source>
        <translation>32 bit version</translation>
    </message>
    <message id="TfVSTPluginsForm.strNoPlugin">
        <source>no VST plugin library</source>
        <translation>no VST plugin library</translation>
    </message>
    <message id="TfVSTPluginsForm.strInstrument">
        <source>VST instrument, not effect</source>
        <translation>VST instrument, not effect</translation>
    </message>
    <message id="TfVSTPluginsForm.strEffect">
        <source>VST effect, not instrument</source>
        <translation>VST effect, not instrument</translation>
    </message>
    <message id="TfVSTPluginsForm.strNotSuitable">
        <source>Not a suitable plugin: </source>
        <translation>Not a suitable plugin: </translation>
    </message>
    <message id="TfVSTPluginsForm.strCouldNotOpen">
        <source>Could not open effect</source>
        <translation>Could not open effect</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes.Hint">
        <source>The note strips of the MIDI channels, or the tags of the MP3 file</source>
        <translation>The note strips of the MIDI channels, or the tags of the MP3 file</translation>
    </message>
    <message id="TMP3TagsForm.Caption">
        <source>MP3 Tags</source>
        <translation>MP3 Tags</translation>
    </message>
    <message id="TMP3TagsForm.laVersion">
        <source>ID3 version:</source>
        <translation>ID3 version:</translation>
    </message>
    <message id="TMP3TagsForm.laTitle">
        <source>Title:</source>
        <translation>Title:</translation>
    </message>
    <message id="TMP3TagsForm.laArtist">
        <source>Artist:</source>
        <translation>Artist:</translation>
    </message>
    <message id="TMP3TagsForm.laAlbum">
        <source>Album:</source>
        <translation>Album:</translation>
    </message>
    <message id="TMP3TagsForm.laEncoder">
        <source>Encoder:</source>
        <translation>Encoder:</translation>
    </message>
    <message id="TMP3TagsForm.laLyrics">
        <source>Synchronised lyrics:</source>
        <translation>Synchronised lyrics:</translation>
    </message>
    <message id="TMP3TagsForm.btnClose">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="TfSVMainWin2.btnSavePlaylistAudio">
        <source>Save all files in selected Playlist:</source>
        <translation>Save all files in selected Playlist:</translation>
    </message>
    <message id="TfSVMainWin2.SelectOutputFolder">
        <source>Select output folder</source>
        <translation>Select output folder</translation>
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
    <message id="stPause">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="stContinue">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="TFrameSFVXFiles.DownloadError">
        <source>Download error</source>
        <translation>Download error</translation>
    </message>
    <message id="TFrameSFVXFiles.MustStop">
        <source>You must stop playback at first</source>
        <translation>You must stop playback at first</translation>
    </message>
    <message id="TFrameSFVXFiles.FileNotFound">
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message id="TFrameSFVXFiles.CouldNotInstall">
        <source>Could not install the new file</source>
        <translation>Could not install the new file</translation>
    </message>
    <message id="msgUninstall">
        <source>The SoundFont %s has been installed by Sonavell. Do you want to completely uninstall and delete all data?</source>
        <translation>The SoundFont %s has been installed by Sonavell. Do you want to completely uninstall and delete all data?</translation>
    </message>
    <message id="TFrameSFVXFiles.btnDownload">
        <source>Download and install</source>
        <translation>Download and install</translation>
    </message>
    <message id="TFrameSFVXFiles.btnCancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="TFrameSFVXFiles.laWeb">
        <source>Visit this web site for more high quality SoundFonts:</source>
        <translation>Visit this web site for more high quality SoundFonts:</translation>
    </message>
    <message id="TfSoundFonts.Caption">
        <source>Choose SoundFont (ESC=Close)</source>
        <translation>Choose SoundFont (ESC=Close)</translation>
    </message>
    <message id="TfSoundFonts.Open">
        <source>Open ...</source>
        <translation>Open ...</translation>
    </message>
    <message id="TfSVMainWin2.btnPlayLive.Hint">
        <source>Play Live from MIDI Input</source>
        <translation>Play Live from MIDI Input</translation>
    </message>
    <message id="TfSVMainWin2.btnStopLive.Hint">
        <source>Stop live playback</source>
        <translation>Stop live playback</translation>
    </message>
    <message id="strNoMidiInPorts">
        <source>No MIDI input ports are available. At least one port is needed to play from: a virtual MIDI port can be installed. Its web page opens when you press OK.</source>
        <translation>No MIDI input ports are available. At least one port is needed to play from: a virtual MIDI port can be installed. Its web page opens when you press OK.</translation>
    </message>
    <message id="IDS_31">
        <source>You need to select an input port</source>
        <translation>You need to select an input port</translation>
    </message>
    <message id="strLiveStartError">
        <source>The MIDI input port "%s" could not be opened.</source>
        <translation>The MIDI input port "%s" could not be opened.</translation>
    </message>
    <message id="TfSVMainWin2.PresetNotFound">
        <source>Not found</source>
        <translation>Not found</translation>
    </message>
    <message id="strLiveEnded">
        <source>Live playback has ended: %s</source>
        <translation>Live playback has ended: %s</translation>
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
    <message id="TTrackControlFrame1.btnChnl.Hint">
        <source>Toggle track size</source>
        <translation>Toggle track size</translation>
    </message>
    <message id="TTrackControlFrame1.laVolume">
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message id="TTrackControlFrame1.laPan">
        <source>Pan</source>
        <translation>Pan</translation>
    </message>
    <message id="TTrackControlFrame1.laMidiPreset">
        <source>MIDI Preset</source>
        <translation>MIDI Preset</translation>
    </message>
    <message id="TTrackControlFrame1.btnMute">
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message id="TTrackControlFrame1.btnSolo">
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message id="TTrackControlFrame1.pbNumNotes.Hint">
        <source>%d notes</source>
        <translation>%d notes</translation>
    </message>
    <message id="TfTrackNotes.Caption">
        <source>Pianoroll for MIDI Channels</source>
        <translation>Pianoroll for MIDI Channels</translation>
    </message>
    <message id="TfTrackNotes.btnPlayAll">
        <source>Enable All</source>
        <translation>Enable All</translation>
    </message>
    <message id="TfTrackNotes.btnPlay.Hint">
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message id="TfTrackNotes.btnStop.Hint">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="TfTrackNotes.cbMinimizeAll">
        <source>Minimize All</source>
        <translation>Minimize All</translation>
    </message>
    <message id="TfTrackNotes.laHorizontal">
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message id="TfTrackNotes.VertScrollBoxTracks.Hint">
        <source>Scroll through tracks</source>
        <translation>Scroll through tracks</translation>
    </message>
    <message id="strSongOpenError">
        <source>Could not open "%1": %2</source>
        <translation>Could not open "%1": %2</translation>
    </message>
    <message id="SettingsStore.strNotSaved">
        <source>Your settings are not saved while this is so; the file is left as it is.</source>
        <translation>Your settings are not saved while this is so; the file is left as it is.</translation>
    </message>
    <message id="SettingsStore.strFolder">
        <source>The settings folder "%1" cannot be used: %2</source>
        <translation>The settings folder "%1" cannot be used: %2</translation>
    </message>
    <message id="SettingsStore.strUnreadable">
        <source>The settings file "%1" could not be read: %2</source>
        <translation>The settings file "%1" could not be read: %2</translation>
    </message>
    <message id="strCannotWriteFile">
        <source>Cannot write to file %s.</source>
        <translation>Cannot write to file %s.</translation>
    </message>
    <message id="strWriteStopped">
        <source>Writing was stopped before the end of the song: &quot;%1&quot; holds only its first %2.</source>
        <translation>Writing was stopped before the end of the song: &quot;%1&quot; holds only its first %2.</translation>
    </message>
    <message id="strWriteStoppedFiles">
        <source>Writing was stopped before the end of the song: these files hold only its first %1:</source>
        <translation>Writing was stopped before the end of the song: these files hold only its first %1:</translation>
    </message>
    <message id="strSongsNotWritten">
        <source>These songs of the playlist could not be opened and were not written:</source>
        <translation>These songs of the playlist could not be opened and were not written:</translation>
    </message>
    <message id="strDocumentMissing">
        <source>The document "%s" is not installed.</source>
        <translation>The document "%s" is not installed.</translation>
    </message>
    <message id="strDocumentNoViewer">
        <source>No program was found to show this document. You can open it yourself: %s</source>
        <translation>No program was found to show this document. You can open it yourself: %s</translation>
    </message>
    <message id="TfInfo.CaptionError">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="TfInfo.CaptionQuestion">
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX.Offline">
        <source>Packed SoundFonts are installed from the maker's web site, which cannot be reached (no connection, or this build names no site)</source>
        <translation>Packed SoundFonts are installed from the maker's web site, which cannot be reached (no connection, or this build names no site)</translation>
    </message>
    <message id="strFinalizingWait">
        <source>Finalizing.... Wait</source>
        <translation>Finalizing.... Wait</translation>
    </message>
    <message id="strMode">
        <source>Mode: %s</source>
        <translation>Mode: %s</translation>
    </message>
    <message id="strlaDownloading">
        <source>Downloading ... </source>
        <translation>Downloading ... </translation>
    </message>
    <message id="strlaFinalizing">
        <source>Finalizing ... </source>
        <translation>Finalizing ... </translation>
    </message>
    <message id="TtabFilesFrame.strPlaying">
        <source>Playing ...</source>
        <translation>Playing ...</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffersOffline">
        <source>No packed SoundFonts can be offered: the maker's site cannot be reached (no connection, or this build names no site).</source>
        <translation>No packed SoundFonts can be offered: the maker's site cannot be reached (no connection, or this build names no site).</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffers">
        <source>No packed SoundFonts are offered: this build names no site to download them from.</source>
        <translation>No packed SoundFonts are offered: this build names no site to download them from.</translation>
    </message>
    <message id="strSamplesNotLoaded">
        <source>%1 samples of &quot;%2&quot; were not loaded: their audio would take more than the %3 MB of memory that this SoundFont may use.</source>
        <translation>%1 samples of &quot;%2&quot; were not loaded: their audio would take more than the %3 MB of memory that this SoundFont may use.</translation>
    </message>
    <message id="strSamplesBeingExpanded">
        <source>Audio samples are being expanded from a ViXpacked SoundFont. Please try again when that is done.</source>
        <translation>Audio samples are being expanded from a ViXpacked SoundFont. Please try again when that is done.</translation>
    </message>
    <message id="strSFVXBeingDownloaded">
        <source>A ViXpacked SoundFont is being downloaded. Please try again when the download is done.</source>
        <translation>A ViXpacked SoundFont is being downloaded. Please try again when the download is done.</translation>
    </message>
    <message id="strInstanceLockIsLink">
        <source>the lock file &quot;%s&quot; is a link, not a file</source>
        <translation>the lock file &quot;%s&quot; is a link, not a file</translation>
    </message>
    <message id="strInstanceLockIsFolder">
        <source>the lock file &quot;%s&quot; is a folder, not a file</source>
        <translation>the lock file &quot;%s&quot; is a folder, not a file</translation>
    </message>
    <message id="strInstanceLockIsNoFile">
        <source>the lock file &quot;%s&quot; is not a plain file</source>
        <translation>the lock file &quot;%s&quot; is not a plain file</translation>
    </message>
</context>
</TS>
