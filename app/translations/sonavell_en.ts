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
</context>
</TS>
