<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="TfAbout.Caption">
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message id="TfAbout.btnVersion">
        <source>New version available?</source>
        <translation>Neue Version verfügbar?</translation>
    </message>
    <message id="TfAbout.btnVersion.Hint">
        <source>Check for a new version</source>
        <translation>Nach einer neuen Version suchen</translation>
    </message>
    <message id="TfAbout.btnSVLNews">
        <source>See version history</source>
        <translation>Versionsgeschichte anzeigen</translation>
    </message>
    <message id="TfAbout.btnCLose">
        <source>Close (ESC)</source>
        <translation>Schließen (ESC)</translation>
    </message>
    <message id="TfSVMainWin2.laVBR">
        <source>VBR Quality preset:</source>
        <translation>VBR-Qualität:</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Low">
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Normal">
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Medium">
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.High">
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.VeryHigh">
        <source>Very high</source>
        <translation>Sehr hoch</translation>
    </message>
    <message id="TfSVMainWin2.cbNotVBR">
        <source>Not VBR but Bitrate:</source>
        <translation>Kein VBR, sondern Bitrate:</translation>
    </message>
    <message id="TfSVMainWin2.rbInMidiFolder">
        <source>The same folders as the source file (source name -&gt; file name)</source>
        <translation>Dieselben Ordner wie die Quelldatei (Quellname -&gt; Dateiname)</translation>
    </message>
    <message id="TfSVMainWin2.rbInFolder">
        <source>In the folder:</source>
        <translation>Im Ordner:</translation>
    </message>
    <message id="TfSVMainWin2.btnFolder">
        <source>Choose folder and file name</source>
        <translation>Ordner und Dateinamen wählen</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveChannels">
        <source>Save audio for each MIDI channel separately</source>
        <translation>Audio jedes MIDI-Kanals getrennt speichern</translation>
    </message>
    <message id="TfSVMainWin2.cbMaximize">
        <source>Maximize volume level</source>
        <translation>Lautstärkepegel maximieren</translation>
    </message>
    <message id="TfSVMainWin2.laMaxLevel">
        <source> dB level (0 = max)</source>
        <translation> dB-Pegel (0 = max.)</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveLyrics">
        <source>Save file with Karaoke lyrics</source>
        <translation>Datei mit Karaoke-Texten speichern</translation>
    </message>
    <message id="TfSVMainWin2.gbSaveIn">
        <source>Save In</source>
        <translation>Speichern in</translation>
    </message>
    <message id="TfSVMainWin2.btnNewPlay">
        <source>Save current file only</source>
        <translation>Nur die aktuelle Datei speichern</translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness">
        <source>Loudness</source>
        <translation>Lautheit</translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness.Hint">
        <source>&quot;Loudness&quot; acts as a smoothing function for sound peaks</source>
        <translation>&quot;Lautheit&quot; glättet Lautstärkespitzen</translation>
    </message>
    <message id="TChnlCtrlFrame.btnFX">
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message id="TframeOptions.SystemDefault">
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message id="TframeOptions.NullEndpoint">
        <source>Null output (no sound)</source>
        <translation>Null-Ausgabe (kein Ton)</translation>
    </message>
    <message id="TExceptionForm.Caption">
        <source>%s - application error</source>
        <translation>%s - Anwendungsfehler</translation>
    </message>
    <message id="TExceptionForm.Label1">
        <source>There was an error during the execution of this program. Please send this report for analysis.</source>
        <translation>Bei der Ausführung des Programms ist ein Fehler aufgetreten. Bitte senden Sie diesen Bericht zur Analyse.</translation>
    </message>
    <message id="TExceptionForm.btnSend">
        <source>Send report</source>
        <translation>Bericht senden</translation>
    </message>
    <message id="TExceptionForm.NotWritten">
        <source>The report could not be written in %s</source>
        <translation>Der Bericht konnte nicht in %s geschrieben werden</translation>
    </message>
    <message id="TExceptionForm.Thanks">
        <source>Thanks for your cooperation!</source>
        <translation>Danke für Ihre Mithilfe!</translation>
    </message>
    <message id="TExceptionForm.NotSent">
        <source>The report could not be sent. It is kept in %s</source>
        <translation>Der Bericht konnte nicht gesendet werden. Er liegt in %s</translation>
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
        <translation>Ja</translation>
    </message>
    <message id="TfInfo.btnNo">
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message id="TfInfo.btnCancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="strlaItalian">
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message id="strlaSpanish">
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message id="strlaGerman">
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message id="laFrench">
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message id="strlaEnglish">
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message id="TfSVMainWin2.btnOptions1">
        <source>1 Options</source>
        <translation>1 Optionen</translation>
    </message>
    <message id="TfSVMainWin2.btnPlaylist">
        <source>2 Files and Playlists</source>
        <translation>2 Dateien und Playlists</translation>
    </message>
    <message id="TfSVMainWin2.btnChnlCtrl">
        <source>3 MIDI Channels</source>
        <translation>3 MIDI-Kanäle</translation>
    </message>
    <message id="TfSVMainWin2.btnEffects">
        <source>4 Main Effects</source>
        <translation>4 Haupteffekte</translation>
    </message>
    <message id="TfSVMainWin2.btnAudioFile">
        <source>5 Create audio file</source>
        <translation>5 Audiodatei erstellen</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX">
        <source>6 Install SFVX file</source>
        <translation>6 SFVX-Datei installieren</translation>
    </message>
    <message id="TfSVMainWin2.btnLyrics">
        <source>7 Lyrics</source>
        <translation>7 Liedtexte</translation>
    </message>
    <message id="TfSVMainWin2.btnTracksList">
        <source>Tracks &amp;&amp; Notes</source>
        <translation>Spuren &amp;&amp; Noten</translation>
    </message>
    <message id="TfSVMainWin2.btnExit">
        <source>EXIT</source>
        <translation>BEENDEN</translation>
    </message>
    <message id="TfSVMainWin2.btnChooseSF2.Hint">
        <source>Choose the default SoundFont</source>
        <translation>Standard-SoundFont wählen</translation>
    </message>
    <message id="TfSVMainWin2.laDefaultSoundFont">
        <source>SoundFont:</source>
        <translation>SoundFont:</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMidi">
        <source>Open MIDI, Arrangement or MP3</source>
        <translation>MIDI/Arrangement/MP3 öffnen</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMP3">
        <source>Open MP3 File</source>
        <translation>MP3-Datei öffnen</translation>
    </message>
    <message id="TfSVMainWin2.btnPlay">
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message id="TfSVMainWin2.btnStop">
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message id="TfSVMainWin2.btnPause.Hint">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="TfSVMainWin2.btnFastBack.Hint">
        <source>Rewind - Keep CTRL down to go to start of song</source>
        <translation>Zurück - STRG gedrückt halten, um zum Liedanfang zu springen</translation>
    </message>
    <message id="TfSVMainWin2.btnFastForw.Hint">
        <source>Fast forward - keep CTRL down to jump 10 bars</source>
        <translation>Vorspulen - STRG gedrückt halten, um 10 Takte zu springen</translation>
    </message>
    <message id="TfSVMainWin2.btnBackToStart.Hint">
        <source>Previous song</source>
        <translation>Vorheriges Lied</translation>
    </message>
    <message id="TfSVMainWin2.btnNextSong.Hint">
        <source>Next song</source>
        <translation>Nächstes Lied</translation>
    </message>
    <message id="IDS_33">
        <source> [Arr Changed]</source>
        <translation> [Arrangement geändert]</translation>
    </message>
    <message id="TfSVMainWin2.SaveMidiDialog">
        <source>Save MIDI file (without Arrangement)</source>
        <translation>MIDI-Datei speichern (ohne Arrangement)</translation>
    </message>
    <message id="TfSVMainWin2.SaveArr.Hint">
        <source>Save Arrangement (*.svl)</source>
        <translation>Arrangement speichern (*.svl)</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveArr">
        <source>Save Arr</source>
        <translation>Arr. speichern</translation>
    </message>
    <message id="TfSVMainWin2.SaveArrAs.Hint">
        <source>Save Arr As...</source>
        <translation>Speichern als...</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveMidi">
        <source>Save MIDI file</source>
        <translation>MIDI speichern</translation>
    </message>
    <message id="TfSVMainWin2.UnmuteAll.Hint">
        <source>Enable all MIDI channels (except 4 if always muted) </source>
        <translation>Alle MIDI-Kanäle einschalten (außer 4, wenn immer stumm) </translation>
    </message>
    <message id="strlaNormalScreen">
        <source>Normal Screen</source>
        <extracomment>The full-screen button while the window is in full screen</extracomment>
        <translation>Normale Ansicht</translation>
    </message>
    <message id="IDS_1">
        <source>Choose Default SoundFont</source>
        <translation>Standard-SoundFont wählen</translation>
    </message>
    <message id="IDS_2">
        <source>Choose SoundFont for channel</source>
        <translation>SoundFont für den Kanal wählen</translation>
    </message>
    <message id="IDS_3">
        <source>File already in use</source>
        <translation>Datei wird bereits verwendet</translation>
    </message>
    <message id="IDS_5">
        <source>ViXpacked SoundFont already installed</source>
        <translation>ViXpacked-SoundFont bereits installiert</translation>
    </message>
    <message id="strlaNeedOneSF2">
        <source>You need to define at least one SoundFont at first!</source>
        <translation>Sie müssen zuerst mindestens einen SoundFont festlegen!</translation>
    </message>
    <message id="strSongReadError">
        <source>Could not read &quot;%s&quot;: it is no MIDI file or arrangement.</source>
        <translation>&quot;%s&quot; konnte nicht gelesen werden: keine MIDI-Datei und kein Arrangement.</translation>
    </message>
    <message id="strMP3DecodeError">
        <source>Could not decode &quot;%s&quot;.</source>
        <translation>&quot;%s&quot; konnte nicht dekodiert werden.</translation>
    </message>
    <message id="TframeOptions.MoveFiles">
        <source>All SFVX files will now be moved to the new folder</source>
        <translation>Alle SFVX-Dateien werden jetzt in den neuen Ordner verschoben</translation>
    </message>
    <message id="TframeOptions.MoveFailed">
        <source>Could not move all files</source>
        <translation>Nicht alle Dateien konnten verschoben werden</translation>
    </message>
    <message id="strSynthError">
        <source>Could not start the synth - unknown reason. Please try again</source>
        <translation>Der Synthesizer konnte nicht gestartet werden - unbekannter Grund. Bitte erneut versuchen</translation>
    </message>
    <message id="strlaWritingFile">
        <source>Writing file &quot;%s&quot;</source>
        <translation>Datei &quot;%s&quot; wird geschrieben</translation>
    </message>
    <message id="strlaPleaseWait">
        <source> - please wait ...</source>
        <translation> - bitte warten ...</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness">
        <source>Loudness</source>
        <translation>Lautheit</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness.Hint">
        <source>&quot;Loudness&quot; acts as a smoothing function for sound peaks</source>
        <translation>&quot;Lautheit&quot; glättet Lautstärkespitzen</translation>
    </message>
    <message id="TfSVMainWin2.btnPan0.Hint">
        <source>Press to reset</source>
        <translation>Zum Zurücksetzen drücken</translation>
    </message>
    <message id="TfSVMainWin2.btnPitchReset">
        <source>Reset</source>
        <translation>Zurück</translation>
    </message>
    <message id="TfSVMainWin2.laPitchCaption">
        <source>Transpose</source>
        <translation>Transponieren</translation>
    </message>
    <message id="TfSVMainWin2.laTempoCaption">
        <source>Tempo factor</source>
        <translation>Tempofaktor</translation>
    </message>
    <message id="TfSVMainWin2.btnFullScreen">
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message id="TfSVMainWin2.btnAbout">
        <source>About Sonavell64</source>
        <translation>Über Sonavell64</translation>
    </message>
    <message id="TfSVMainWin2.btnHelp.Hint">
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message id="TframeOptions.gbMIDIIn">
        <source>Live playback (MIDI In)</source>
        <translation>Live-Wiedergabe (MIDI-Eingang)</translation>
    </message>
    <message id="TframeOptions.cbWASAP1">
        <source>Use WASAPI audio output</source>
        <translation>WASAPI-Audioausgabe verwenden</translation>
    </message>
    <message id="TframeOptions.Label2">
        <source>Select MIDI input port</source>
        <translation>MIDI-Eingangsport wählen</translation>
    </message>
    <message id="TframeOptions.cbMidiInChnl1">
        <source>Use MIDI channel 1 only</source>
        <translation>Nur MIDI-Kanal 1 verwenden</translation>
    </message>
    <message id="TframeOptions.cbTrayIcon">
        <source>Minimize to the notification area</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message id="TframeOptions.cbStartAtLoad">
        <source>Start Live playback at program start-up</source>
        <translation>Live-Wiedergabe beim Programmstart beginnen</translation>
    </message>
    <message id="TframeOptions.gbChannelOptions">
        <source>Channel Options</source>
        <translation>Kanaloptionen</translation>
    </message>
    <message id="TframeOptions.btnPlayAll">
        <source>Unmute all channels</source>
        <translation>Alle Kanäle einschalten</translation>
    </message>
    <message id="TframeOptions.cbCC91Reverb">
        <source>Allow MIDI CC#91 to set Reverb</source>
        <translation>MIDI CC#91 darf den Hall einstellen</translation>
    </message>
    <message id="TframeOptions.cbCC93Chorus">
        <source>Allow MIDI CC#93 to set Chorus</source>
        <translation>MIDI CC#93 darf den Chorus einstellen</translation>
    </message>
    <message id="TframeOptions.cbChnl4Muted">
        <source>Keep MIDI Channel 4 muted</source>
        <translation>MIDI-Kanal 4 stumm lassen</translation>
    </message>
    <message id="TframeOptions.gbMIDIPlayback">
        <source>MIDI/MP3 Playback</source>
        <translation>MIDI/MP3-Wiedergabe</translation>
    </message>
    <message id="TframeOptions.cbSkipSilenceStart">
        <source>Skip initial silence (also when creating an audio file)</source>
        <translation>Anfangsstille überspringen (auch bei Audiodateien)</translation>
    </message>
    <message id="TframeOptions.Label1">
        <source>Fade in (sec)</source>
        <translation>Einblenden (Sek.)</translation>
    </message>
    <message id="TframeOptions.Label3">
        <source>Fade out (sec)</source>
        <translation>Ausblenden (Sek.)</translation>
    </message>
    <message id="TframeOptions.cbAutoPlay">
        <source>Always play file after opened</source>
        <translation>Datei nach dem Öffnen immer abspielen</translation>
    </message>
    <message id="TframeOptions.cbRepeatAll">
        <source>When playing a Playlist or Explorer list: repeat all  files</source>
        <translation>Playlist oder Liste abspielen: alle Dateien wiederholen</translation>
    </message>
    <message id="TframeOptions.gbStdOutPort">
        <source>Select standard audio out port</source>
        <translation>Standard-Audioausgang wählen</translation>
    </message>
    <message id="TframeOptions.btnTestPlayback">
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message id="TframeOptions.gbSFVXFolder">
        <source>Select folder for SFVX data</source>
        <translation>Ordner für SFVX-Daten wählen</translation>
    </message>
    <message id="TframeOptions.btnSelectFolder">
        <source>Select</source>
        <translation>Wählen</translation>
    </message>
    <message id="strlaNoAudioDevice">
        <source>There are no audio devices on this computer! Nothing to do.</source>
        <translation>Auf diesem Computer gibt es keine Audiogeräte! Nichts zu tun.</translation>
    </message>
    <message id="TframeOptions.Done">
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message id="strlaNewVersionFound">
        <source>A new version (%s) of the software is available and can be installed when you exit the program</source>
        <translation>Eine neue Version (%s) des Programms ist verfügbar und kann beim Beenden installiert werden</translation>
    </message>
    <message id="strlnNothingFound">
        <source>Nothing right now! Come back later</source>
        <translation>Im Moment nichts! Schauen Sie später wieder vorbei</translation>
    </message>
    <message id="strlaProceed">
        <source>. Proceed?</source>
        <translation>. Fortfahren?</translation>
    </message>
    <message id="strARRChangedSave">
        <source>The Arrangement has changed and can be saved in an Arrangement file with MIDI data. Save now?</source>
        <translation>Das Arrangement wurde geändert und kann in einer Arrangement-Datei mit den MIDI-Daten gespeichert werden. Jetzt speichern?</translation>
    </message>
    <message id="noFileLoadedYet">
        <source>No file loaded yet</source>
        <translation>Noch keine Datei geladen</translation>
    </message>
    <message id="TfSaveMidi.Caption">
        <source>Save MIDI file</source>
        <translation>MIDI-Datei speichern</translation>
    </message>
    <message id="TfSaveMidi.Label1">
        <source>You have changed items that can be saved in the MIDI file. Choose what you want to do with these.</source>
        <translation>Sie haben Einstellungen geändert, die in der MIDI-Datei gespeichert werden können. Wählen Sie, was damit geschehen soll.</translation>
    </message>
    <message id="TfSaveMidi.cbTranspose">
        <source>Transpose notes?</source>
        <translation>Noten transponieren?</translation>
    </message>
    <message id="TfSaveMidi.cbVolume">
        <source>Save changes to CC 7 Volume?</source>
        <translation>Änderungen an CC 7 Lautstärke speichern?</translation>
    </message>
    <message id="TfSaveMidi.cbPan">
        <source>Save changes to CC 10 Pan</source>
        <translation>Änderungen an CC 10 Panorama speichern</translation>
    </message>
    <message id="TfSaveMidi.cbProgram">
        <source>Save changes to MIDI Programs?</source>
        <translation>Änderungen an den MIDI-Programmen speichern?</translation>
    </message>
    <message id="TfSaveMidi.btnYes">
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message id="TfSaveMidi.btnNo">
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message id="TfSaveMidi.btnCancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="TfSaveMidi.btnYesToAll">
        <source>Yes to All</source>
        <translation>Ja für alle</translation>
    </message>
    <message id="TVersionCheck.NotVerified">
        <source>The update package could not be verified and was deleted.</source>
        <translation>Das Update-Paket konnte nicht geprüft werden und wurde gelöscht.</translation>
    </message>
    <message id="TVersionCheck.NotDownloaded">
        <source>Update file was not downloaded!</source>
        <translation>Die Update-Datei wurde nicht heruntergeladen!</translation>
    </message>
    <message id="TVersionCheck.Downloaded">
        <source>Downloaded </source>
        <translation>Heruntergeladen </translation>
    </message>
    <message id="TfSVMainWin2.btnCancelWriting">
        <source>Cancel writing files</source>
        <translation>Schreiben der Dateien abbrechen</translation>
    </message>
    <message id="strlaExpanding">
        <source>Expanding audio samples from ViXpacked SoundFont</source>
        <translation>Audio-Samples aus dem ViXpacked-SoundFont werden entpackt</translation>
    </message>
    <message id="strlaNewVersion">
        <source>A new version is available. Downloading</source>
        <translation>Eine neue Version ist verfügbar. Download läuft</translation>
    </message>
    <message id="TMyFontDialog.Caption">
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message id="TMyFontDialog.BtnB">
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message id="TMyFontDialog.BtnI">
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message id="TMyFontDialog.cbAutoFontSize">
        <source>Automatic font size</source>
        <translation>Automatische Schriftgröße</translation>
    </message>
    <message id="TMyFontDialog.Labelsample">
        <source>AaBbYyZz Sample</source>
        <translation>AaBbYyZz Beispiel</translation>
    </message>
    <message id="TMyFontDialog.BtnOK">
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message id="TMyFontDialog.BtnCancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="TfLyrics.laChordsCaption">
        <source>Chords:</source>
        <translation>Akkorde:</translation>
    </message>
    <message id="TfLyrics.ImageError">
        <source>Could not open image</source>
        <translation>Das Bild konnte nicht geöffnet werden</translation>
    </message>
    <message id="TfLyrics.Caption">
        <source>Karaoke</source>
        <translation>Karaoke</translation>
    </message>
    <message id="TfLyrics.cbShowSecond">
        <source>Show Secondary window</source>
        <translation>Zweites Fenster anzeigen</translation>
    </message>
    <message id="TfLyrics.cbFullScreen2">
        <source>Fullscreen</source>
        <translation>Vollbild</translation>
    </message>
    <message id="TfLyrics.grpEditWindow">
        <source>Edit  window:</source>
        <translation>Zu bearbeitendes Fenster:</translation>
    </message>
    <message id="TfLyrics.rbPrimary">
        <source>Primary</source>
        <translation>Haupt</translation>
    </message>
    <message id="TfLyrics.rbSecondary">
        <source>Secondary</source>
        <translation>Zweites</translation>
    </message>
    <message id="TfLyrics.cbShowChords">
        <source>Show Chords</source>
        <translation>Akkorde anzeigen</translation>
    </message>
    <message id="TfLyrics.btnFont1">
        <source>Primary font</source>
        <translation>Hauptschrift</translation>
    </message>
    <message id="TfLyrics.btnFont2">
        <source>Secondary font</source>
        <translation>Zweitschrift</translation>
    </message>
    <message id="TfLyrics.pickForeground">
        <source>Foreground text color</source>
        <translation>Textfarbe</translation>
    </message>
    <message id="TfLyrics.pickBackground">
        <source>Background text color</source>
        <translation>Hintergrundfarbe des Textes</translation>
    </message>
    <message id="TfLyrics.pickPaintbox">
        <source>Window background color</source>
        <translation>Hintergrundfarbe des Fensters</translation>
    </message>
    <message id="TfLyrics.cbBkgImage.None">
        <source>None (solid color)</source>
        <translation>Keines (einfarbig)</translation>
    </message>
    <message id="TfLyrics.btnAddImage">
        <source>Add Image</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message id="TfLyrics.btnRemoveImg">
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message id="TfLyrics.laLyricsSync">
        <source>Sync Time Correction (sec)</source>
        <translation>Synchronkorrektur (Sek.)</translation>
    </message>
    <message id="TfLyrics.spboxLyricsSync.Hint">
        <source>Value &gt; 0: text earlier</source>
        <translation>Wert &gt; 0: Text früher</translation>
    </message>
    <message id="TfLyrics.cbFloating">
        <source>Floating Primary window</source>
        <translation>Hauptfenster frei schwebend</translation>
    </message>
    <message id="TfLyrics.cbShortChords">
        <source>Short Chords</source>
        <translation>Kurze Akkorde</translation>
    </message>
    <message id="TfLyrics.cbLyricsFade">
        <source>Fade text</source>
        <translation>Text ausblenden</translation>
    </message>
    <message id="Font_size">
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message id="TfLyrics.laChord.None">
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message id="TfLyrics.OpenDialog1">
        <source>Select background image</source>
        <translation>Hintergrundbild wählen</translation>
    </message>
    <message id="TfLyrics2.btnFullScreen.Hint">
        <source>Enter full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message id="TfLyrics2.btnExitFullScreen.Hint">
        <source>Exit full screen</source>
        <translation>Vollbild beenden</translation>
    </message>
    <message id="TfLyrics2.Button1">
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message id="TfLyrics2.Button1.Hint">
        <source>Reset window position</source>
        <translation>Fensterposition zurücksetzen</translation>
    </message>
    <message id="UnitPickFolder.Title">
        <source>Select Directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message id="UnitPickFolder.OK">
        <source>Select</source>
        <translation>Wählen</translation>
    </message>
    <message id="TfFilesFound.Caption">
        <source>Files found</source>
        <translation>Gefundene Dateien</translation>
    </message>
    <message id="TfFilesFound.laPhrase">
        <source>Enter search phrase (incl. wildcards)</source>
        <translation>Suchbegriff (mit Platzhaltern)</translation>
    </message>
    <message id="TfFilesFound.btnFindNow">
        <source>Search now</source>
        <translation>Jetzt suchen</translation>
    </message>
    <message id="TfFilesFound.btnOpenFile">
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message id="TfFilesFound.btnAddToPlaylist">
        <source>Add checked to Playlist</source>
        <translation>Markierte zur Playlist hinzufügen</translation>
    </message>
    <message id="TfFilesFound.btnAll">
        <source>[X] All</source>
        <translation>[X] Alle</translation>
    </message>
    <message id="TfFilesFound.btnClose">
        <source>Close (ESC)</source>
        <translation>Schließen (ESC)</translation>
    </message>
    <message id="TfFilesFound.strEmptySearch">
        <source>Search string cannot be empty</source>
        <translation>Der Suchbegriff darf nicht leer sein</translation>
    </message>
    <message id="TfFilesFound.strNoTopFolder">
        <source>You must at first set the top folder</source>
        <translation>Sie müssen zuerst den obersten Ordner festlegen</translation>
    </message>
    <message id="TfFilesFound.strNothingFound">
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message id="TtabFilesFrame.laExplorer">
        <source>Explorer</source>
        <translation>Explorer</translation>
    </message>
    <message id="TtabFilesFrame.btnFolder">
        <source>Folder ...</source>
        <translation>Ordner ...</translation>
    </message>
    <message id="TtabFilesFrame.btnFindFiles">
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message id="TtabFilesFrame.btnPathMore.Hint">
        <source>Folders further up the path</source>
        <translation>Ordner weiter oben im Pfad</translation>
    </message>
    <message id="strInstanceLockUnusable">
        <source>The program cannot make sure that it runs only once: %s. This instance will exit.</source>
        <translation>Das Programm kann nicht sicherstellen, dass es nur einmal läuft: %s. Diese Instanz wird beendet.</translation>
    </message>
    <message id="TtabFilesFrame.btnAddChecked.Hint">
        <source>Add selected file(s) to Playlist</source>
        <translation>Ausgewählte Datei(en) zur Playlist hinzufügen</translation>
    </message>
    <message id="TtabFilesFrame.gbPlaylist">
        <source>Playlist</source>
        <translation>Playlist</translation>
    </message>
    <message id="TtabFilesFrame.edNewPList">
        <source>New playlist</source>
        <translation>Neue Playlist</translation>
    </message>
    <message id="TtabFilesFrame.btnNewPlaylist">
        <source>New list</source>
        <translation>Neue Liste</translation>
    </message>
    <message id="TtabFilesFrame.btnDelPlaylist">
        <source>Delete list</source>
        <translation>Liste löschen</translation>
    </message>
    <message id="TtabFilesFrame.btnAcceptNew">
        <source>Accept</source>
        <translation>Übernehmen</translation>
    </message>
    <message id="TtabFilesFrame.btnCancelNew">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="TtabFilesFrame.btnSaveList">
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile">
        <source>Add File...</source>
        <translation>Datei hinzufügen...</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile.Hint">
        <source>Click here to open a file dialog to search</source>
        <translation>Hier klicken, um einen Dateidialog zur Suche zu öffnen</translation>
    </message>
    <message id="TtabFilesFrame.RemoveFile">
        <source>Remove File</source>
        <translation>Datei entfernen</translation>
    </message>
    <message id="TtabFilesFrame.RemoveAll">
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message id="TtabFilesFrame.PlayFiles">
        <source>Play files</source>
        <translation>Dateien abspielen</translation>
    </message>
    <message id="TtabFilesFrame.PlayListFiles">
        <source>Play list</source>
        <translation>Liste abspielen</translation>
    </message>
    <message id="TtabFilesFrame.cbPlayCheckedOnly">
        <source>Play checked only (in &quot;Explorer&quot;)</source>
        <translation>Nur markierte abspielen (im &quot;Explorer&quot;)</translation>
    </message>
    <message id="TtabFilesFrame.laSearch">
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message id="TtabFilesFrame.btnClear">
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message id="TtabFilesFrame.strSelectFolder">
        <source>Select folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message id="TtabFilesFrame.strLeftOut">
        <source>%1 entries left out (missing or not playable files):</source>
        <translation>%1 Einträge ausgelassen (fehlende oder nicht abspielbare Dateien):</translation>
    </message>
    <message id="TtabFilesFrame.strSaveFailed">
        <source>The playlist could not be saved as &quot;%s&quot;.</source>
        <translation>Die Playlist konnte nicht als &quot;%s&quot; gespeichert werden.</translation>
    </message>
    <message id="TtabFilesFrame.strPlaylistChanged">
        <source>Playlist has changed. Save now?</source>
        <translation>Die Playlist wurde geändert. Jetzt speichern?</translation>
    </message>
    <message id="TtabFilesFrame.strNameEmpty">
        <source>Name cannot be empty!</source>
        <translation>Der Name darf nicht leer sein!</translation>
    </message>
    <message id="TtabFilesFrame.strNameInvalid">
        <source>Invalid name!</source>
        <translation>Ungültiger Name!</translation>
    </message>
    <message id="TtabFilesFrame.strNameNotUnique">
        <source>Name must be unique!</source>
        <translation>Der Name muss eindeutig sein!</translation>
    </message>
    <message id="TtabFilesFrame.strDeleteList">
        <source>Are you sure you want to delete the list (and file)?</source>
        <translation>Möchten Sie die Liste (und die Datei) wirklich löschen?</translation>
    </message>
    <message id="TtabFilesFrame.strRecycleFailed">
        <source>The playlist file could not be moved to the trash: %s</source>
        <translation>Die Playlist-Datei konnte nicht in den Papierkorb verschoben werden: %s</translation>
    </message>
    <message id="TtabFilesFrame.strAddFiles">
        <source>Add files to the playlist</source>
        <translation>Dateien zur Playlist hinzufügen</translation>
    </message>
    <message id="TtabFilesFrame.strBadFileName">
        <source>Bad file name: </source>
        <translation>Ungültiger Dateiname: </translation>
    </message>
    <message id="TtabFilesFrame.strAdding">
        <source>Adding %1 files</source>
        <translation>%1 Dateien werden hinzugefügt</translation>
    </message>
    <message id="TtabFilesFrame.strRemoveAll">
        <source>Are you sure you want to remove all?</source>
        <translation>Möchten Sie wirklich alles entfernen?</translation>
    </message>
    <message id="TtabFilesFrame.ColumnName">
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message id="TtabFilesFrame.ColumnModifiedDate">
        <source>Date Modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message id="TtabFilesFrame.colFileName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="TtabFilesFrame.colLength">
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message id="TtabFilesFrame.colDateTime">
        <source>Date Modified</source>
        <translation>Änderungsdatum</translation>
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
        <translation>Wert</translation>
    </message>
    <message id="TChnlEffectsForm.laPITCH">
        <source>PITCH</source>
        <translation>TONHÖHE</translation>
    </message>
    <message id="TChnlEffectsForm.btnResetPitch">
        <source>Reset</source>
        <translation>Zurück</translation>
    </message>
    <message id="TChnlEffectsForm.laVOLUME">
        <source>VOLUME</source>
        <translation>LAUTSTÄRKE</translation>
    </message>
    <message id="TChnlEffectsForm.btnClose">
        <source>Close (ESC)</source>
        <translation>Schließen (ESC)</translation>
    </message>
    <message id="idCaption">
        <source>Effects for MIDI channel</source>
        <translation>Effekte für MIDI-Kanal</translation>
    </message>
    <message id="TFrameEffects.laGain">
        <source>Pregain</source>
        <translation>Gain</translation>
    </message>
    <message id="TFrameEffects.laThreshold">
        <source>Threshold</source>
        <translation>Schwelle</translation>
    </message>
    <message id="TFrameEffects.laKnee">
        <source>Knee width</source>
        <translation>Kniebreite</translation>
    </message>
    <message id="TFrameEffects.laRatio">
        <source>Ratio</source>
        <translation>Verhältnis</translation>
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
        <translation>LFO1-Mix</translation>
    </message>
    <message id="TFrameEffects.laLFO1Fq">
        <source>LFO1 Freq</source>
        <translation>LFO1-Freq.</translation>
    </message>
    <message id="TFrameEffects.laLFO2Mix">
        <source>LFO2 Mix</source>
        <translation>LFO2-Mix</translation>
    </message>
    <message id="TFrameEffects.laLFO2Fq">
        <source>LFO2 Freq</source>
        <translation>LFO2-Freq.</translation>
    </message>
    <message id="TFrameEffects.laRevMix">
        <source>Amount</source>
        <translation>Anteil</translation>
    </message>
    <message id="TFrameEffects.laBassLvl">
        <source>Bass level</source>
        <translation>Bässe</translation>
    </message>
    <message id="TFrameEffects.laMidLvl">
        <source>Mid level</source>
        <translation>Mitten</translation>
    </message>
    <message id="TFrameEffects.laTrebleLvl">
        <source>Treble level</source>
        <translation>Höhen</translation>
    </message>
    <message id="TFrameEffects.rReverb">
        <source>Reverb</source>
        <translation>Hall</translation>
    </message>
    <message id="TFrameEffects.rChorus">
        <source>Chorus</source>
        <translation>Chorus</translation>
    </message>
    <message id="TFrameEffects.rCompressor">
        <source>Compressor</source>
        <translation>Kompressor</translation>
    </message>
    <message id="TFrameEffects.rEqualizer">
        <source>Equalizer</source>
        <translation>Equalizer</translation>
    </message>
    <message id="TFrameEffects.cbEnabled">
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message id="TFrameEffects.gbReverbPresets">
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message id="TFrameEffects.rbSubtleRV">
        <source>Subtle</source>
        <translation>Dezent</translation>
    </message>
    <message id="TFrameEffects.rbDarkRV">
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message id="TFrameEffects.rbCupboardRV">
        <source>Cupboard</source>
        <translation>Schrank</translation>
    </message>
    <message id="TFrameEffects.rbClubRV">
        <source>Club</source>
        <translation>Club</translation>
    </message>
    <message id="TFrameEffects.rbStadiumRV">
        <source>Stadium</source>
        <translation>Stadion</translation>
    </message>
    <message id="TFrameEffects.laSavedPresets">
        <source>Saved Presets</source>
        <translation>Gespeicherte Presets</translation>
    </message>
    <message id="TFrameEffects.btnAddPreset.Hint">
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message id="TFrameEffects.btnDelPreset.Hint">
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message id="TFrameEffects.btnSaveAsDefault">
        <source>Save all effects as default</source>
        <translation>Alle Effekte als Standard speichern</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.Hint">
        <source>Handle VST effects for the main output</source>
        <translation>VST-Effekte für den Hauptausgang verwalten</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.HintChannel">
        <source>Handle VST effects for the MIDI channel</source>
        <translation>VST-Effekte für den MIDI-Kanal verwalten</translation>
    </message>
    <message id="TFrameEffects.lbVSTPlugins.Hint">
        <source>Double-click to edit</source>
        <translation>Doppelklick zum Bearbeiten</translation>
    </message>
    <message id="TFrameEffects.btnAddOne">
        <source>Add VST Effect</source>
        <translation>VST-Effekt hinzufügen</translation>
    </message>
    <message id="TFrameEffects.btnRemove">
        <source>Remove effect</source>
        <translation>Effekt entfernen</translation>
    </message>
    <message id="TFrameEffects.btnEditVST">
        <source>Show/Hide Editor</source>
        <translation>Editor ein/aus</translation>
    </message>
    <message id="TFrameEffects.strAddPreset">
        <source>Add %s preset</source>
        <translation>%s-Preset hinzufügen</translation>
    </message>
    <message id="TFrameEffects.strPresetName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="TFrameEffects.strNewPreset">
        <source>New preset</source>
        <translation>Neues Preset</translation>
    </message>
    <message id="TFrameEffects.strBadPresetName">
        <source>&quot;%s&quot; cannot be a preset name. A name must not be empty, begin or end with a blank, begin with &quot;[&quot;, &quot;;&quot; or &quot;#&quot;, or hold &quot;=&quot; or a line break.</source>
        <translation>&quot;%s&quot; kann kein Preset-Name sein. Ein Name darf nicht leer sein, nicht mit einem Leerzeichen beginnen oder enden, nicht mit &quot;[&quot;, &quot;;&quot; oder &quot;#&quot; beginnen und weder &quot;=&quot; noch einen Zeilenumbruch enthalten.</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects">
        <source>VST Effects (%d)</source>
        <translation>VST-Effekte (%d)</translation>
    </message>
    <message id="TfVSTPluginEditor.Caption">
        <source>VST Plugin Editor</source>
        <translation>VST-Plugin-Editor</translation>
    </message>
    <message id="TfVSTPluginEditor.Label1">
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message id="TfVSTPluginEditor.cbEnabled">
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message id="TfVSTPluginEditor.btnClose.Hint">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="TfVSTPluginsForm.Caption">
        <source>VST Plugins</source>
        <translation>VST-Plugins</translation>
    </message>
    <message id="TfVSTPluginsForm.laFolders">
        <source>VST plugin folders</source>
        <translation>VST-Plugin-Ordner</translation>
    </message>
    <message id="TfVSTPluginsForm.laPlugins">
        <source>VST effects found</source>
        <translation>Gefundene VST-Effekte</translation>
    </message>
    <message id="TfVSTPluginsForm.btnFolders">
        <source>Add VST folder</source>
        <translation>VST-Ordner hinzufügen</translation>
    </message>
    <message id="TfVSTPluginsForm.btnScan">
        <source>Scan folder</source>
        <translation>Ordner durchsuchen</translation>
    </message>
    <message id="TfVSTPluginsForm.btnDropFolder">
        <source>Remove folder</source>
        <translation>Ordner entfernen</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddOne">
        <source>Add single file</source>
        <translation>Einzelne Datei hinzufügen</translation>
    </message>
    <message id="TfVSTPluginsForm.btnRemove">
        <source>Remove plugin</source>
        <translation>Plugin entfernen</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddToBus">
        <source>Add to &quot;VST Effects&quot;</source>
        <translation>Zu &quot;VST-Effekte&quot; hinzufügen</translation>
    </message>
    <message id="TfVSTPluginsForm.btnClose">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="TfVSTPluginsForm.strListed">
        <source>%d plugins listed</source>
        <translation>%d Plugins aufgelistet</translation>
    </message>
    <message id="TfVSTPluginsForm.str32Bit">
        <source>32 bit version</source>
        <translation>32-Bit-Version</translation>
    </message>
    <message id="TfVSTPluginsForm.strNoPlugin">
        <source>no VST plugin library</source>
        <translation>keine VST-Plugin-Bibliothek</translation>
    </message>
    <message id="TfVSTPluginsForm.strInstrument">
        <source>VST instrument, not effect</source>
        <translation>VST-Instrument, kein Effekt</translation>
    </message>
    <message id="TfVSTPluginsForm.strEffect">
        <source>VST effect, not instrument</source>
        <translation>VST-Effekt, kein Instrument</translation>
    </message>
    <message id="TfVSTPluginsForm.strNotSuitable">
        <source>Not a suitable plugin: </source>
        <translation>Kein geeignetes Plugin: </translation>
    </message>
    <message id="TfVSTPluginsForm.strCouldNotOpen">
        <source>Could not open effect</source>
        <translation>Effekt konnte nicht geöffnet werden</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes">
        <source>Notes</source>
        <translation>Noten</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes.Hint">
        <source>The note strips of the MIDI channels, or the tags of the MP3 file</source>
        <translation>Die Notenstreifen der MIDI-Kanäle oder die Tags der MP3-Datei</translation>
    </message>
    <message id="TMP3TagsForm.Caption">
        <source>MP3 Tags</source>
        <translation>MP3-Tags</translation>
    </message>
    <message id="TMP3TagsForm.laVersion">
        <source>ID3 version:</source>
        <translation>ID3-Version:</translation>
    </message>
    <message id="TMP3TagsForm.laTitle">
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message id="TMP3TagsForm.laArtist">
        <source>Artist:</source>
        <translation>Interpret:</translation>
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
        <translation>Synchronisierte Liedtexte:</translation>
    </message>
    <message id="TMP3TagsForm.btnClose">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="TfSVMainWin2.btnSavePlaylistAudio">
        <source>Save all files in selected Playlist:</source>
        <translation>Alle Dateien der gewählten Playlist speichern:</translation>
    </message>
    <message id="TfSVMainWin2.SelectOutputFolder">
        <source>Select output folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message id="TfSVMainWin2.btnMenuSF2.Hint">
        <source>Choose the default SoundFont from the list</source>
        <translation>Standard-SoundFont aus der Liste wählen</translation>
    </message>
    <message id="strChangeSF2forAll">
        <source>Some channels use a SoundFont of their own. Use the new default SoundFont for all channels?</source>
        <translation>Einige Kanäle verwenden einen eigenen SoundFont. Den neuen Standard-SoundFont für alle Kanäle verwenden?</translation>
    </message>
    <message id="strCouldNotExtract">
        <source>Could not extract data. Reason: </source>
        <translation>Daten konnten nicht entpackt werden. Grund: </translation>
    </message>
    <message id="IDS_44">
        <source> is not of correct format. Not decompressed.</source>
        <translation> hat kein gültiges Format. Nicht entpackt.</translation>
    </message>
    <message id="TfSF2_Presets.Caption">
        <source>SoundFont Presets</source>
        <translation>SoundFont-Presets</translation>
    </message>
    <message id="TfSF2_Presets.Label1">
        <source>Select SoundFont Preset for MIDI:</source>
        <translation>SoundFont-Preset für MIDI wählen:</translation>
    </message>
    <message id="TfSF2_Presets.Label2">
        <source>Midi Channel:</source>
        <translation>MIDI-Kanal:</translation>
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
        <translation>Abbrechen</translation>
    </message>
    <message id="TPresetsTreeForm.colTime">
        <source>Bar:Beat:Tick</source>
        <translation>Takt:Schlag:Tick</translation>
    </message>
    <message id="TPresetsTreeForm.colProgram">
        <source>MIDI Program</source>
        <translation>MIDI-Programm</translation>
    </message>
    <message id="TPresetsTreeForm.colPreset">
        <source>SoundFont Preset</source>
        <translation>SoundFont-Preset</translation>
    </message>
    <message id="TPresetsTreeForm.Caption">
        <source>Choose Preset (ESC=Close)</source>
        <translation>Preset wählen (ESC=Schließen)</translation>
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
        <translation>Fortsetzen</translation>
    </message>
    <message id="TFrameSFVXFiles.DownloadError">
        <source>Download error</source>
        <translation>Downloadfehler</translation>
    </message>
    <message id="TFrameSFVXFiles.MustStop">
        <source>You must stop playback at first</source>
        <translation>Sie müssen zuerst die Wiedergabe anhalten</translation>
    </message>
    <message id="TFrameSFVXFiles.FileNotFound">
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message id="TFrameSFVXFiles.CouldNotInstall">
        <source>Could not install the new file</source>
        <translation>Die neue Datei konnte nicht installiert werden</translation>
    </message>
    <message id="msgUninstall">
        <source>The SoundFont %s has been installed by Sonavell. Do you want to completely uninstall and delete all data?</source>
        <translation>Der SoundFont %s wurde von Sonavell installiert. Möchten Sie ihn vollständig deinstallieren und alle Daten löschen?</translation>
    </message>
    <message id="TFrameSFVXFiles.btnDownload">
        <source>Download and install</source>
        <translation>Herunterladen und installieren</translation>
    </message>
    <message id="TFrameSFVXFiles.btnCancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="TFrameSFVXFiles.laWeb">
        <source>Visit this web site for more high quality SoundFonts:</source>
        <translation>Besuchen Sie diese Website für weitere hochwertige SoundFonts:</translation>
    </message>
    <message id="TfSoundFonts.Caption">
        <source>Choose SoundFont (ESC=Close)</source>
        <translation>SoundFont wählen (ESC=Schließen)</translation>
    </message>
    <message id="TfSoundFonts.Open">
        <source>Open ...</source>
        <translation>Öffnen ...</translation>
    </message>
    <message id="TfSVMainWin2.btnPlayLive.Hint">
        <source>Play Live from MIDI Input</source>
        <translation>Live vom MIDI-Eingang spielen</translation>
    </message>
    <message id="TfSVMainWin2.btnStopLive.Hint">
        <source>Stop live playback</source>
        <translation>Live-Wiedergabe beenden</translation>
    </message>
    <message id="strNoMidiInPorts">
        <source>No MIDI input ports are available. At least one port is needed to play from: a virtual MIDI port can be installed. Its web page opens when you press OK.</source>
        <translation>Es gibt keine MIDI-Eingänge. Zum Spielen wird mindestens ein Eingang gebraucht: ein virtueller MIDI-Port kann installiert werden. Seine Webseite öffnet sich, wenn Sie OK drücken.</translation>
    </message>
    <message id="IDS_31">
        <source>You need to select an input port</source>
        <translation>Sie müssen einen Eingang auswählen</translation>
    </message>
    <message id="strLiveStartError">
        <source>The MIDI input port &quot;%s&quot; could not be opened.</source>
        <translation>Der MIDI-Eingang &quot;%s&quot; konnte nicht geöffnet werden.</translation>
    </message>
    <message id="TfSVMainWin2.PresetNotFound">
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message id="strLiveEnded">
        <source>Live playback has ended: %s</source>
        <translation>Die Live-Wiedergabe wurde beendet: %s</translation>
    </message>
    <message id="TfSVMainWin2.btnManageSFs">
        <source>Manage SoundFonts</source>
        <translation>SoundFonts verwalten</translation>
    </message>
    <message id="strFileIsInUse">
        <source>File is in use and cannot be reinstalled now.</source>
        <translation>Die Datei wird verwendet und kann jetzt nicht neu installiert werden.</translation>
    </message>
    <message id="strExtExists">
        <source>The extracted file exists. Overwrite?</source>
        <translation>Die entpackte Datei existiert. Überschreiben?</translation>
    </message>
    <message id="strSTDSf2">
        <source>Alternative Default GM SoundFont:</source>
        <translation>Alternativer Standard-GM-SoundFont:</translation>
    </message>
    <message id="TfRemoveSF2.Caption">
        <source>Remove SoundFont from list</source>
        <translation>SoundFont aus der Liste entfernen</translation>
    </message>
    <message id="TfRemoveSF2.lbSoundFonts.Hint">
        <source>Double-click to set as default</source>
        <translation>Doppelklick, um als Standard festzulegen</translation>
    </message>
    <message id="TfRemoveSF2.btnRemove">
        <source>Remove from list</source>
        <translation>Aus der Liste entfernen</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall">
        <source>Reinstall</source>
        <translation>Neu installieren</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall.Hint">
        <source>Extract and install</source>
        <translation>Entpacken und installieren</translation>
    </message>
    <message id="TfRemoveSF2.btnUninstall">
        <source>Uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
    <message id="TfRemoveSF2.btnAll">
        <source>(Un)Select All</source>
        <translation>Alle (ab)wählen</translation>
    </message>
    <message id="TfRemoveSF2.btnClose">
        <source>Close (ESC)</source>
        <translation>Schließen (ESC)</translation>
    </message>
    <message id="TfRemoveSF2.gbSTDSF2.Hint">
        <source>Must be a complete GM SoundFont</source>
        <translation>Muss ein vollständiger GM-SoundFont sein</translation>
    </message>
    <message id="TfRemoveSF2.btnStandard">
        <source>Use selected</source>
        <translation>Auswahl verwenden</translation>
    </message>
    <message id="TfRemoveSF2.laStandard">
        <source>Set the selected SoundFont to an alternative default GM (to look for missing Presets)</source>
        <translation>Den gewählten SoundFont als alternativen Standard-GM festlegen (um fehlende Presets zu suchen)</translation>
    </message>
    <message id="TfRemoveSF2.Wait">
        <source>Wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message id="TfRemoveSF2.NoUninstallDefault">
        <source>You cannot uninstall the Default SoundFont</source>
        <translation>Der Standard-SoundFont kann nicht deinstalliert werden</translation>
    </message>
    <message id="strNotGMFile">
        <source>File is not GM type</source>
        <translation>Die Datei ist nicht vom Typ GM</translation>
    </message>
    <message id="TTrackControlFrame1.btnChnl.Hint">
        <source>Toggle track size</source>
        <translation>Spurgröße umschalten</translation>
    </message>
    <message id="TTrackControlFrame1.laVolume">
        <source>Volume</source>
        <translation>Lautst.</translation>
    </message>
    <message id="TTrackControlFrame1.laPan">
        <source>Pan</source>
        <translation>Pan</translation>
    </message>
    <message id="TTrackControlFrame1.laMidiPreset">
        <source>MIDI Preset</source>
        <translation>MIDI-Preset</translation>
    </message>
    <message id="TTrackControlFrame1.btnMute">
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message id="TTrackControlFrame1.btnSolo">
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message id="TTrackControlFrame1.pbNumNotes.Hint">
        <source>%d notes</source>
        <translation>%d Noten</translation>
    </message>
    <message id="TfTrackNotes.Caption">
        <source>Pianoroll for MIDI Channels</source>
        <translation>Pianorolle der MIDI-Kanäle</translation>
    </message>
    <message id="TfTrackNotes.btnPlayAll">
        <source>Enable All</source>
        <translation>Alle aktivieren</translation>
    </message>
    <message id="TfTrackNotes.btnPlay.Hint">
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message id="TfTrackNotes.btnStop.Hint">
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message id="TfTrackNotes.cbMinimizeAll">
        <source>Minimize All</source>
        <translation>Alle verkleinern</translation>
    </message>
    <message id="TfTrackNotes.laHorizontal">
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message id="TfTrackNotes.VertScrollBoxTracks.Hint">
        <source>Scroll through tracks</source>
        <translation>Durch die Spuren blättern</translation>
    </message>
    <message id="strSongOpenError">
        <source>Could not open &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot; konnte nicht geöffnet werden: %2</translation>
    </message>
    <message id="SettingsStore.strNotSaved">
        <source>Your settings are not saved while this is so; the file is left as it is.</source>
        <translation>Solange das so ist, werden Ihre Einstellungen nicht gespeichert; die Datei bleibt, wie sie ist.</translation>
    </message>
    <message id="SettingsStore.strFolder">
        <source>The settings folder &quot;%1&quot; cannot be used: %2</source>
        <translation>Der Einstellungsordner &quot;%1&quot; kann nicht verwendet werden: %2</translation>
    </message>
    <message id="SettingsStore.strUnreadable">
        <source>The settings file &quot;%1&quot; could not be read: %2</source>
        <translation>Die Einstellungsdatei &quot;%1&quot; konnte nicht gelesen werden: %2</translation>
    </message>
    <message id="strCannotWriteFile">
        <source>Cannot write to file %s.</source>
        <translation>Die Datei %s kann nicht geschrieben werden.</translation>
    </message>
    <message id="strWriteStopped">
        <source>Writing was stopped before the end of the song: &quot;%1&quot; holds only its first %2.</source>
        <translation>Das Schreiben wurde vor dem Ende des Songs angehalten: &quot;%1&quot; enthält nur die ersten %2.</translation>
    </message>
    <message id="strWriteStoppedFiles">
        <source>Writing was stopped before the end of the song: these files hold only its first %1:</source>
        <translation>Das Schreiben wurde vor dem Ende des Songs angehalten: diese Dateien enthalten nur die ersten %1:</translation>
    </message>
    <message id="strSongsNotWritten">
        <source>These songs of the playlist could not be opened and were not written:</source>
        <translation>Diese Songs der Playlist konnten nicht geöffnet werden und wurden nicht geschrieben:</translation>
    </message>
    <message id="strDocumentMissing">
        <source>The document &quot;%s&quot; is not installed.</source>
        <translation>Das Dokument &quot;%s&quot; ist nicht installiert.</translation>
    </message>
    <message id="strDocumentNoViewer">
        <source>No program was found to show this document. You can open it yourself: %s</source>
        <translation>Es wurde kein Programm gefunden, das dieses Dokument anzeigt. Sie können es selbst öffnen: %s</translation>
    </message>
    <message id="TfInfo.CaptionError">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="TfInfo.CaptionQuestion">
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX.Offline">
        <source>Packed SoundFonts are installed from the maker&apos;s web site, which cannot be reached (no connection, or this build names no site)</source>
        <translation>Gepackte SoundFonts werden von der Website des Herstellers installiert, die nicht erreichbar ist (keine Verbindung, oder dieser Build nennt keine Website)</translation>
    </message>
    <message id="strFinalizingWait">
        <source>Finalizing.... Wait</source>
        <translation>Abschließen.... Bitte warten</translation>
    </message>
    <message id="strMode">
        <source>Mode: %s</source>
        <translation>Modus: %s</translation>
    </message>
    <message id="strlaDownloading">
        <source>Downloading ... </source>
        <translation>Herunterladen ... </translation>
    </message>
    <message id="strlaFinalizing">
        <source>Finalizing ... </source>
        <translation>Abschließen ... </translation>
    </message>
    <message id="TtabFilesFrame.strPlaying">
        <source>Playing ...</source>
        <translation>Wiedergabe ...</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffersOffline">
        <source>No packed SoundFonts can be offered: the maker&apos;s site cannot be reached (no connection, or this build names no site).</source>
        <translation>Es können keine gepackten SoundFonts angeboten werden: Die Website des Herstellers ist nicht erreichbar (keine Verbindung, oder dieser Build nennt keine Website).</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffers">
        <source>No packed SoundFonts are offered: this build names no site to download them from.</source>
        <translation>Es werden keine gepackten SoundFonts angeboten: Dieser Build nennt keine Website, von der sie geladen werden.</translation>
    </message>
    <message id="strSamplesNotLoaded">
        <source>%1 samples of &quot;%2&quot; were not loaded: their audio would take more than the %3 MB of memory that this SoundFont may use.</source>
        <translation>%1 Samples von &quot;%2&quot; wurden nicht geladen: ihre Audiodaten würden mehr als die %3 MB Speicher belegen, die dieser SoundFont nutzen darf.</translation>
    </message>
    <message id="strSamplesBeingExpanded">
        <source>Audio samples are being expanded from a ViXpacked SoundFont. Please try again when that is done.</source>
        <translation>Audio-Samples werden gerade aus einem ViXpacked-SoundFont entpackt. Bitte erneut versuchen, wenn das fertig ist.</translation>
    </message>
    <message id="strSFVXBeingDownloaded">
        <source>A ViXpacked SoundFont is being downloaded. Please try again when the download is done.</source>
        <translation>Ein ViXpacked-SoundFont wird gerade heruntergeladen. Bitte erneut versuchen, wenn der Download abgeschlossen ist.</translation>
    </message>
    <message id="strInstanceLockIsLink">
        <source>the lock file &quot;%s&quot; is a link, not a file</source>
        <translation>die Sperrdatei &quot;%s&quot; ist ein Link, keine Datei</translation>
    </message>
    <message id="strInstanceLockIsFolder">
        <source>the lock file &quot;%s&quot; is a folder, not a file</source>
        <translation>die Sperrdatei &quot;%s&quot; ist ein Ordner, keine Datei</translation>
    </message>
    <message id="strInstanceLockIsNoFile">
        <source>the lock file &quot;%s&quot; is not a plain file</source>
        <translation>die Sperrdatei &quot;%s&quot; ist keine gewöhnliche Datei</translation>
    </message>
</context>
</TS>
