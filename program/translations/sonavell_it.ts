<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="TfAbout.Caption">
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message id="TfAbout.btnVersion">
        <source>New version available?</source>
        <translation>Nuova versione disponibile?</translation>
    </message>
    <message id="TfAbout.btnVersion.Hint">
        <source>Check for a new version</source>
        <translation>Cerca una nuova versione</translation>
    </message>
    <message id="TfAbout.btnSVLNews">
        <source>See version history</source>
        <translation>Cronologia delle versioni</translation>
    </message>
    <message id="TfAbout.btnCLose">
        <source>Close (ESC)</source>
        <translation>Chiudi (ESC)</translation>
    </message>
    <message id="TfSVMainWin2.laVBR">
        <source>VBR Quality preset:</source>
        <translation>Qualità VBR:</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Low">
        <source>Low</source>
        <translation>Bassa</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Normal">
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Medium">
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.High">
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.VeryHigh">
        <source>Very high</source>
        <translation>Molto alta</translation>
    </message>
    <message id="TfSVMainWin2.cbNotVBR">
        <source>Not VBR but Bitrate:</source>
        <translation>Non VBR ma bitrate:</translation>
    </message>
    <message id="TfSVMainWin2.rbInMidiFolder">
        <source>The same folders as the source file (source name -&gt; file name)</source>
        <translation>Le stesse cartelle del file sorgente (nome sorgente -&gt; nome file)</translation>
    </message>
    <message id="TfSVMainWin2.rbInFolder">
        <source>In the folder:</source>
        <translation>Nella cartella:</translation>
    </message>
    <message id="TfSVMainWin2.btnFolder">
        <source>Choose folder and file name</source>
        <translation>Scegli cartella e nome del file</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveChannels">
        <source>Save audio for each MIDI channel separately</source>
        <translation>Salva l&apos;audio di ogni canale MIDI separatamente</translation>
    </message>
    <message id="TfSVMainWin2.cbMaximize">
        <source>Maximize volume level</source>
        <translation>Massimizza il livello del volume</translation>
    </message>
    <message id="TfSVMainWin2.laMaxLevel">
        <source> dB level (0 = max)</source>
        <translation> livello dB (0 = max)</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveLyrics">
        <source>Save file with Karaoke lyrics</source>
        <translation>Salva il file con i testi karaoke</translation>
    </message>
    <message id="TfSVMainWin2.gbSaveIn">
        <source>Save In</source>
        <translation>Salva in</translation>
    </message>
    <message id="TfSVMainWin2.btnNewPlay">
        <source>Save current file only</source>
        <translation>Salva solo il file corrente</translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness">
        <source>Loudness</source>
        <translation>Sonorità</translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness.Hint">
        <source>&quot;Loudness&quot; acts as a smoothing function for sound peaks</source>
        <translation>&quot;Sonorità&quot; ammorbidisce i picchi del suono</translation>
    </message>
    <message id="TChnlCtrlFrame.btnFX">
        <source>Effects</source>
        <translation>Effetti</translation>
    </message>
    <message id="TframeOptions.SystemDefault">
        <source>System default</source>
        <translation>Predefinito di sistema</translation>
    </message>
    <message id="TframeOptions.NullEndpoint">
        <source>Null output (no sound)</source>
        <translation>Uscita nulla (nessun suono)</translation>
    </message>
    <message id="TExceptionForm.Caption">
        <source>%s - application error</source>
        <translation>%s - errore dell&apos;applicazione</translation>
    </message>
    <message id="TExceptionForm.Label1">
        <source>There was an error during the execution of this program. Please send this report for analysis.</source>
        <translation>Si è verificato un errore durante l&apos;esecuzione del programma. Invia questo rapporto per l&apos;analisi.</translation>
    </message>
    <message id="TExceptionForm.btnSend">
        <source>Send report</source>
        <translation>Invia rapporto</translation>
    </message>
    <message id="TExceptionForm.NotWritten">
        <source>The report could not be written in %s</source>
        <translation>Il rapporto non ha potuto essere scritto in %s</translation>
    </message>
    <message id="TExceptionForm.Thanks">
        <source>Thanks for your cooperation!</source>
        <translation>Grazie per la collaborazione!</translation>
    </message>
    <message id="TExceptionForm.NotSent">
        <source>The report could not be sent. It is kept in %s</source>
        <translation>Il rapporto non ha potuto essere inviato. È conservato in %s</translation>
    </message>
    <message id="TfInfo.Caption">
        <source>Information</source>
        <translation>Informazione</translation>
    </message>
    <message id="TfInfo.btnOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="TfInfo.btnYes">
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message id="TfInfo.btnNo">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="TfInfo.btnCancel">
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message id="strlaItalian">
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message id="strlaSpanish">
        <source>Spanish</source>
        <translation>Spagnolo</translation>
    </message>
    <message id="strlaGerman">
        <source>German</source>
        <translation>Tedesco</translation>
    </message>
    <message id="laFrench">
        <source>French</source>
        <translation>Francese</translation>
    </message>
    <message id="strlaEnglish">
        <source>English</source>
        <translation>Inglese</translation>
    </message>
    <message id="TfSVMainWin2.btnOptions1">
        <source>1 Options</source>
        <translation>1 Opzioni</translation>
    </message>
    <message id="TfSVMainWin2.btnPlaylist">
        <source>2 Files and Playlists</source>
        <translation>2 File e playlist</translation>
    </message>
    <message id="TfSVMainWin2.btnChnlCtrl">
        <source>3 MIDI Channels</source>
        <translation>3 Canali MIDI</translation>
    </message>
    <message id="TfSVMainWin2.btnEffects">
        <source>4 Main Effects</source>
        <translation>4 Effetti principali</translation>
    </message>
    <message id="TfSVMainWin2.btnAudioFile">
        <source>5 Create audio file</source>
        <translation>5 Crea file audio</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX">
        <source>6 Install SFVX file</source>
        <translation>6 Installa file SFVX</translation>
    </message>
    <message id="TfSVMainWin2.btnLyrics">
        <source>7 Lyrics</source>
        <translation>7 Testi</translation>
    </message>
    <message id="TfSVMainWin2.btnTracksList">
        <source>Tracks &amp;&amp; Notes</source>
        <translation>Tracce &amp;&amp; note</translation>
    </message>
    <message id="TfSVMainWin2.btnExit">
        <source>EXIT</source>
        <translation>ESCI</translation>
    </message>
    <message id="TfSVMainWin2.btnChooseSF2.Hint">
        <source>Choose the default SoundFont</source>
        <translation>Scegli il SoundFont predefinito</translation>
    </message>
    <message id="TfSVMainWin2.laDefaultSoundFont">
        <source>SoundFont:</source>
        <translation>SoundFont:</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMidi">
        <source>Open MIDI, Arrangement or MP3</source>
        <translation>Apri MIDI, arrangiamento o MP3</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMP3">
        <source>Open MP3 File</source>
        <translation>Apri file MP3</translation>
    </message>
    <message id="TfSVMainWin2.btnPlay">
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message id="TfSVMainWin2.btnStop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="TfSVMainWin2.btnPause.Hint">
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message id="TfSVMainWin2.btnFastBack.Hint">
        <source>Rewind - Keep CTRL down to go to start of song</source>
        <translation>Indietro - tieni premuto CTRL per tornare all&apos;inizio del brano</translation>
    </message>
    <message id="TfSVMainWin2.btnFastForw.Hint">
        <source>Fast forward - keep CTRL down to jump 10 bars</source>
        <translation>Avanti veloce - tieni premuto CTRL per saltare 10 battute</translation>
    </message>
    <message id="TfSVMainWin2.btnBackToStart.Hint">
        <source>Previous song</source>
        <translation>Brano precedente</translation>
    </message>
    <message id="TfSVMainWin2.btnNextSong.Hint">
        <source>Next song</source>
        <translation>Brano successivo</translation>
    </message>
    <message id="IDS_33">
        <source> [Arr Changed]</source>
        <translation> [Arrangiamento modificato]</translation>
    </message>
    <message id="TfSVMainWin2.SaveMidiDialog">
        <source>Save MIDI file (without Arrangement)</source>
        <translation>Salva file MIDI (senza arrangiamento)</translation>
    </message>
    <message id="TfSVMainWin2.SaveArr.Hint">
        <source>Save Arrangement (*.svl)</source>
        <translation>Salva arrangiamento (*.svl)</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveArr">
        <source>Save Arr</source>
        <translation>Salva arr.</translation>
    </message>
    <message id="TfSVMainWin2.SaveArrAs.Hint">
        <source>Save Arr As...</source>
        <translation>Salva arr. come...</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveMidi">
        <source>Save MIDI file</source>
        <translation>Salva file MIDI</translation>
    </message>
    <message id="TfSVMainWin2.UnmuteAll.Hint">
        <source>Enable all MIDI channels (except 4 if always muted) </source>
        <translation>Attiva tutti i canali MIDI (tranne il 4 se sempre muto) </translation>
    </message>
    <message id="strlaNormalScreen">
        <source>Normal Screen</source>
        <extracomment>The full-screen button while the window is in full screen</extracomment>
        <translation>Schermo normale</translation>
    </message>
    <message id="IDS_1">
        <source>Choose Default SoundFont</source>
        <translation>Scegli il SoundFont predefinito</translation>
    </message>
    <message id="IDS_2">
        <source>Choose SoundFont for channel</source>
        <translation>Scegli il SoundFont per il canale</translation>
    </message>
    <message id="IDS_3">
        <source>File already in use</source>
        <translation>File già in uso</translation>
    </message>
    <message id="IDS_5">
        <source>ViXpacked SoundFont already installed</source>
        <translation>SoundFont ViXpacked già installato</translation>
    </message>
    <message id="strlaNeedOneSF2">
        <source>You need to define at least one SoundFont at first!</source>
        <translation>Devi prima definire almeno un SoundFont!</translation>
    </message>
    <message id="strSongReadError">
        <source>Could not read &quot;%s&quot;: it is no MIDI file or arrangement.</source>
        <translation>Impossibile leggere &quot;%s&quot;: non è un file MIDI né un arrangiamento.</translation>
    </message>
    <message id="strMP3DecodeError">
        <source>Could not decode &quot;%s&quot;.</source>
        <translation>Impossibile decodificare &quot;%s&quot;.</translation>
    </message>
    <message id="TframeOptions.MoveFiles">
        <source>All SFVX files will now be moved to the new folder</source>
        <translation>Tutti i file SFVX verranno ora spostati nella nuova cartella</translation>
    </message>
    <message id="TframeOptions.MoveFailed">
        <source>Could not move all files</source>
        <translation>Impossibile spostare tutti i file</translation>
    </message>
    <message id="strSynthError">
        <source>Could not start the synth - unknown reason. Please try again</source>
        <translation>Impossibile avviare il sintetizzatore - motivo sconosciuto. Riprova</translation>
    </message>
    <message id="strlaWritingFile">
        <source>Writing file &quot;%s&quot;</source>
        <translation>Scrittura del file &quot;%s&quot;</translation>
    </message>
    <message id="strlaPleaseWait">
        <source> - please wait ...</source>
        <translation> - attendere prego ...</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness">
        <source>Loudness</source>
        <translation>Sonorità</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness.Hint">
        <source>&quot;Loudness&quot; acts as a smoothing function for sound peaks</source>
        <translation>&quot;Sonorità&quot; ammorbidisce i picchi del suono</translation>
    </message>
    <message id="TfSVMainWin2.btnPan0.Hint">
        <source>Press to reset</source>
        <translation>Premi per azzerare</translation>
    </message>
    <message id="TfSVMainWin2.btnPitchReset">
        <source>Reset</source>
        <translation>Azzera</translation>
    </message>
    <message id="TfSVMainWin2.laPitchCaption">
        <source>Transpose</source>
        <translation>Trasposizione</translation>
    </message>
    <message id="TfSVMainWin2.laTempoCaption">
        <source>Tempo factor</source>
        <translation>Fattore tempo</translation>
    </message>
    <message id="TfSVMainWin2.btnFullScreen">
        <source>Full Screen</source>
        <translation>Schermo intero</translation>
    </message>
    <message id="TfSVMainWin2.btnAbout">
        <source>About Sonavell64</source>
        <translation>Info su Sonavell64</translation>
    </message>
    <message id="TfSVMainWin2.btnHelp.Hint">
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message id="TframeOptions.gbMIDIIn">
        <source>Live playback (MIDI In)</source>
        <translation>Riproduzione dal vivo (ingresso MIDI)</translation>
    </message>
    <message id="TframeOptions.cbWASAP1">
        <source>Use WASAPI audio output</source>
        <translation>Usa l&apos;uscita audio WASAPI</translation>
    </message>
    <message id="TframeOptions.Label2">
        <source>Select MIDI input port</source>
        <translation>Scegli la porta di ingresso MIDI</translation>
    </message>
    <message id="TframeOptions.cbMidiInChnl1">
        <source>Use MIDI channel 1 only</source>
        <translation>Usa solo il canale MIDI 1</translation>
    </message>
    <message id="TframeOptions.cbTrayIcon">
        <source>Minimize to the notification area</source>
        <translation>Riduci nell&apos;area di notifica</translation>
    </message>
    <message id="TframeOptions.cbStartAtLoad">
        <source>Start Live playback at program start-up</source>
        <translation>Avvia dal vivo all&apos;avvio del programma</translation>
    </message>
    <message id="TframeOptions.gbChannelOptions">
        <source>Channel Options</source>
        <translation>Opzioni dei canali</translation>
    </message>
    <message id="TframeOptions.btnPlayAll">
        <source>Unmute all channels</source>
        <translation>Riattiva tutti i canali</translation>
    </message>
    <message id="TframeOptions.cbCC91Reverb">
        <source>Allow MIDI CC#91 to set Reverb</source>
        <translation>Consenti al MIDI CC#91 di impostare il riverbero</translation>
    </message>
    <message id="TframeOptions.cbCC93Chorus">
        <source>Allow MIDI CC#93 to set Chorus</source>
        <translation>Consenti al MIDI CC#93 di impostare il chorus</translation>
    </message>
    <message id="TframeOptions.cbChnl4Muted">
        <source>Keep MIDI Channel 4 muted</source>
        <translation>Tieni muto il canale MIDI 4</translation>
    </message>
    <message id="TframeOptions.gbMIDIPlayback">
        <source>MIDI/MP3 Playback</source>
        <translation>Riproduzione MIDI/MP3</translation>
    </message>
    <message id="TframeOptions.cbSkipSilenceStart">
        <source>Skip initial silence (also when creating an audio file)</source>
        <translation>Salta il silenzio iniziale (anche nei file audio)</translation>
    </message>
    <message id="TframeOptions.Label1">
        <source>Fade in (sec)</source>
        <translation>Dissolvenza in entrata (sec)</translation>
    </message>
    <message id="TframeOptions.Label3">
        <source>Fade out (sec)</source>
        <translation>Dissolvenza in uscita (sec)</translation>
    </message>
    <message id="TframeOptions.cbAutoPlay">
        <source>Always play file after opened</source>
        <translation>Riproduci sempre il file dopo l&apos;apertura</translation>
    </message>
    <message id="TframeOptions.cbRepeatAll">
        <source>When playing a Playlist or Explorer list: repeat all  files</source>
        <translation>Playlist o elenco: ripeti tutti i file</translation>
    </message>
    <message id="TframeOptions.gbStdOutPort">
        <source>Select standard audio out port</source>
        <translation>Scegli la porta audio di uscita standard</translation>
    </message>
    <message id="TframeOptions.btnTestPlayback">
        <source>Test</source>
        <translation>Prova</translation>
    </message>
    <message id="TframeOptions.gbSFVXFolder">
        <source>Select folder for SFVX data</source>
        <translation>Scegli la cartella per i dati SFVX</translation>
    </message>
    <message id="TframeOptions.btnSelectFolder">
        <source>Select</source>
        <translation>Scegli</translation>
    </message>
    <message id="strlaNoAudioDevice">
        <source>There are no audio devices on this computer! Nothing to do.</source>
        <translation>Non ci sono dispositivi audio su questo computer! Niente da fare.</translation>
    </message>
    <message id="TframeOptions.Done">
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message id="strlaNewVersionFound">
        <source>A new version (%s) of the software is available and can be installed when you exit the program</source>
        <translation>È disponibile una nuova versione (%s) del programma, che può essere installata all&apos;uscita</translation>
    </message>
    <message id="strlnNothingFound">
        <source>Nothing right now! Come back later</source>
        <translation>Niente per ora! Riprova più tardi</translation>
    </message>
    <message id="strlaProceed">
        <source>. Proceed?</source>
        <translation>. Procedere?</translation>
    </message>
    <message id="strARRChangedSave">
        <source>The Arrangement has changed and can be saved in an Arrangement file with MIDI data. Save now?</source>
        <translation>L&apos;arrangiamento è cambiato e può essere salvato in un file di arrangiamento con i dati MIDI. Salvare ora?</translation>
    </message>
    <message id="noFileLoadedYet">
        <source>No file loaded yet</source>
        <translation>Nessun file caricato</translation>
    </message>
    <message id="TfSaveMidi.Caption">
        <source>Save MIDI file</source>
        <translation>Salva file MIDI</translation>
    </message>
    <message id="TfSaveMidi.Label1">
        <source>You have changed items that can be saved in the MIDI file. Choose what you want to do with these.</source>
        <translation>Hai modificato elementi che possono essere salvati nel file MIDI. Scegli cosa farne.</translation>
    </message>
    <message id="TfSaveMidi.cbTranspose">
        <source>Transpose notes?</source>
        <translation>Trasporre le note?</translation>
    </message>
    <message id="TfSaveMidi.cbVolume">
        <source>Save changes to CC 7 Volume?</source>
        <translation>Salvare le modifiche al volume CC 7?</translation>
    </message>
    <message id="TfSaveMidi.cbPan">
        <source>Save changes to CC 10 Pan</source>
        <translation>Salvare le modifiche al pan CC 10</translation>
    </message>
    <message id="TfSaveMidi.cbProgram">
        <source>Save changes to MIDI Programs?</source>
        <translation>Salvare le modifiche ai programmi MIDI?</translation>
    </message>
    <message id="TfSaveMidi.btnYes">
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message id="TfSaveMidi.btnNo">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="TfSaveMidi.btnCancel">
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message id="TfSaveMidi.btnYesToAll">
        <source>Yes to All</source>
        <translation>Sì a tutto</translation>
    </message>
    <message id="TVersionCheck.NotVerified">
        <source>The update package could not be verified and was deleted.</source>
        <translation>Il pacchetto di aggiornamento non ha potuto essere verificato ed è stato eliminato.</translation>
    </message>
    <message id="TVersionCheck.NotDownloaded">
        <source>Update file was not downloaded!</source>
        <translation>Il file di aggiornamento non è stato scaricato!</translation>
    </message>
    <message id="TVersionCheck.Downloaded">
        <source>Downloaded </source>
        <translation>Scaricato </translation>
    </message>
    <message id="TfSVMainWin2.btnCancelWriting">
        <source>Cancel writing files</source>
        <translation>Annulla la scrittura dei file</translation>
    </message>
    <message id="strlaExpanding">
        <source>Expanding audio samples from ViXpacked SoundFont</source>
        <translation>Espansione dei campioni audio dal SoundFont ViXpacked</translation>
    </message>
    <message id="strlaNewVersion">
        <source>A new version is available. Downloading</source>
        <translation>È disponibile una nuova versione. Download in corso</translation>
    </message>
    <message id="TMyFontDialog.Caption">
        <source>Font</source>
        <translation>Carattere</translation>
    </message>
    <message id="TMyFontDialog.BtnB">
        <source>Bold</source>
        <translation>Grassetto</translation>
    </message>
    <message id="TMyFontDialog.BtnI">
        <source>Italic</source>
        <translation>Corsivo</translation>
    </message>
    <message id="TMyFontDialog.cbAutoFontSize">
        <source>Automatic font size</source>
        <translation>Dimensione automatica del carattere</translation>
    </message>
    <message id="TMyFontDialog.Labelsample">
        <source>AaBbYyZz Sample</source>
        <translation>AaBbYyZz Esempio</translation>
    </message>
    <message id="TMyFontDialog.BtnOK">
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message id="TMyFontDialog.BtnCancel">
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message id="TfLyrics.laChordsCaption">
        <source>Chords:</source>
        <translation>Accordi:</translation>
    </message>
    <message id="TfLyrics.ImageError">
        <source>Could not open image</source>
        <translation>Impossibile aprire l&apos;immagine</translation>
    </message>
    <message id="TfLyrics.Caption">
        <source>Karaoke</source>
        <translation>Karaoke</translation>
    </message>
    <message id="TfLyrics.cbShowSecond">
        <source>Show Secondary window</source>
        <translation>Mostra 2ª finestra</translation>
    </message>
    <message id="TfLyrics.cbFullScreen2">
        <source>Fullscreen</source>
        <translation>Schermo intero</translation>
    </message>
    <message id="TfLyrics.grpEditWindow">
        <source>Edit  window:</source>
        <translation>Modifica finestra:</translation>
    </message>
    <message id="TfLyrics.rbPrimary">
        <source>Primary</source>
        <translation>Prima</translation>
    </message>
    <message id="TfLyrics.rbSecondary">
        <source>Secondary</source>
        <translation>Seconda</translation>
    </message>
    <message id="TfLyrics.cbShowChords">
        <source>Show Chords</source>
        <translation>Mostra accordi</translation>
    </message>
    <message id="TfLyrics.btnFont1">
        <source>Primary font</source>
        <translation>Carattere principale</translation>
    </message>
    <message id="TfLyrics.btnFont2">
        <source>Secondary font</source>
        <translation>Carattere secondario</translation>
    </message>
    <message id="TfLyrics.pickForeground">
        <source>Foreground text color</source>
        <translation>Colore del testo</translation>
    </message>
    <message id="TfLyrics.pickBackground">
        <source>Background text color</source>
        <translation>Colore di sfondo del testo</translation>
    </message>
    <message id="TfLyrics.pickPaintbox">
        <source>Window background color</source>
        <translation>Colore di sfondo della finestra</translation>
    </message>
    <message id="TfLyrics.cbBkgImage.None">
        <source>None (solid color)</source>
        <translation>Nessuna (colore pieno)</translation>
    </message>
    <message id="TfLyrics.btnAddImage">
        <source>Add Image</source>
        <translation>Aggiungi immagine</translation>
    </message>
    <message id="TfLyrics.btnRemoveImg">
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message id="TfLyrics.laLyricsSync">
        <source>Sync Time Correction (sec)</source>
        <translation>Correzione della sincronia (sec)</translation>
    </message>
    <message id="TfLyrics.spboxLyricsSync.Hint">
        <source>Value &gt; 0: text earlier</source>
        <translation>Valore &gt; 0: testo in anticipo</translation>
    </message>
    <message id="TfLyrics.cbFloating">
        <source>Floating Primary window</source>
        <translation>Finestra mobile</translation>
    </message>
    <message id="TfLyrics.cbShortChords">
        <source>Short Chords</source>
        <translation>Accordi brevi</translation>
    </message>
    <message id="TfLyrics.cbLyricsFade">
        <source>Fade text</source>
        <translation>Dissolvenza del testo</translation>
    </message>
    <message id="Font_size">
        <source>Font size</source>
        <translation>Dimensione del carattere</translation>
    </message>
    <message id="TfLyrics.laChord.None">
        <source>None</source>
        <translation>Nessuno</translation>
    </message>
    <message id="TfLyrics.OpenDialog1">
        <source>Select background image</source>
        <translation>Scegli l&apos;immagine di sfondo</translation>
    </message>
    <message id="TfLyrics2.btnFullScreen.Hint">
        <source>Enter full screen</source>
        <translation>Schermo intero</translation>
    </message>
    <message id="TfLyrics2.btnExitFullScreen.Hint">
        <source>Exit full screen</source>
        <translation>Esci dallo schermo intero</translation>
    </message>
    <message id="TfLyrics2.Button1">
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message id="TfLyrics2.Button1.Hint">
        <source>Reset window position</source>
        <translation>Ripristina la posizione della finestra</translation>
    </message>
    <message id="UnitPickFolder.Title">
        <source>Select Directory</source>
        <translation>Scegli la cartella</translation>
    </message>
    <message id="UnitPickFolder.OK">
        <source>Select</source>
        <translation>Scegli</translation>
    </message>
    <message id="TfFilesFound.Caption">
        <source>Files found</source>
        <translation>File trovati</translation>
    </message>
    <message id="TfFilesFound.laPhrase">
        <source>Enter search phrase (incl. wildcards)</source>
        <translation>Testo da cercare (con caratteri jolly)</translation>
    </message>
    <message id="TfFilesFound.btnFindNow">
        <source>Search now</source>
        <translation>Cerca ora</translation>
    </message>
    <message id="TfFilesFound.btnOpenFile">
        <source>Open File</source>
        <translation>Apri file</translation>
    </message>
    <message id="TfFilesFound.btnAddToPlaylist">
        <source>Add checked to Playlist</source>
        <translation>Aggiungi i selezionati alla playlist</translation>
    </message>
    <message id="TfFilesFound.btnAll">
        <source>[X] All</source>
        <translation>[X] Tutti</translation>
    </message>
    <message id="TfFilesFound.btnClose">
        <source>Close (ESC)</source>
        <translation>Chiudi (ESC)</translation>
    </message>
    <message id="TfFilesFound.strEmptySearch">
        <source>Search string cannot be empty</source>
        <translation>Il testo da cercare non può essere vuoto</translation>
    </message>
    <message id="TfFilesFound.strNoTopFolder">
        <source>You must at first set the top folder</source>
        <translation>Devi prima impostare la cartella principale</translation>
    </message>
    <message id="TfFilesFound.strNothingFound">
        <source>Nothing found</source>
        <translation>Nessun risultato</translation>
    </message>
    <message id="TtabFilesFrame.laExplorer">
        <source>Explorer</source>
        <translation>Esplora</translation>
    </message>
    <message id="TtabFilesFrame.btnFolder">
        <source>Folder ...</source>
        <translation>Cartella ...</translation>
    </message>
    <message id="TtabFilesFrame.btnFindFiles">
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message id="TtabFilesFrame.btnPathMore.Hint">
        <source>Folders further up the path</source>
        <translation>Cartelle più in alto nel percorso</translation>
    </message>
    <message id="strInstanceLockUnusable">
        <source>The program cannot make sure that it runs only once: %s. This instance will exit.</source>
        <translation>Il programma non può garantire di essere in esecuzione una sola volta: %s. Questa istanza verrà chiusa.</translation>
    </message>
    <message id="TtabFilesFrame.btnAddChecked.Hint">
        <source>Add selected file(s) to Playlist</source>
        <translation>Aggiungi i file selezionati alla playlist</translation>
    </message>
    <message id="TtabFilesFrame.gbPlaylist">
        <source>Playlist</source>
        <translation>Playlist</translation>
    </message>
    <message id="TtabFilesFrame.edNewPList">
        <source>New playlist</source>
        <translation>Nuova playlist</translation>
    </message>
    <message id="TtabFilesFrame.btnNewPlaylist">
        <source>New list</source>
        <translation>Nuova lista</translation>
    </message>
    <message id="TtabFilesFrame.btnDelPlaylist">
        <source>Delete list</source>
        <translation>Elimina lista</translation>
    </message>
    <message id="TtabFilesFrame.btnAcceptNew">
        <source>Accept</source>
        <translation>Accetta</translation>
    </message>
    <message id="TtabFilesFrame.btnCancelNew">
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message id="TtabFilesFrame.btnSaveList">
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile">
        <source>Add File...</source>
        <translation>Aggiungi file...</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile.Hint">
        <source>Click here to open a file dialog to search</source>
        <translation>Fai clic qui per aprire una finestra di ricerca dei file</translation>
    </message>
    <message id="TtabFilesFrame.RemoveFile">
        <source>Remove File</source>
        <translation>Rimuovi file</translation>
    </message>
    <message id="TtabFilesFrame.RemoveAll">
        <source>Remove All</source>
        <translation>Rimuovi tutti</translation>
    </message>
    <message id="TtabFilesFrame.PlayFiles">
        <source>Play files</source>
        <translation>Riproduci i file</translation>
    </message>
    <message id="TtabFilesFrame.PlayListFiles">
        <source>Play list</source>
        <translation>Riproduci la lista</translation>
    </message>
    <message id="TtabFilesFrame.cbPlayCheckedOnly">
        <source>Play checked only (in &quot;Explorer&quot;)</source>
        <translation>Riproduci solo i selezionati (in &quot;Esplora&quot;)</translation>
    </message>
    <message id="TtabFilesFrame.laSearch">
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message id="TtabFilesFrame.btnClear">
        <source>Clear</source>
        <translation>Cancella</translation>
    </message>
    <message id="TtabFilesFrame.strSelectFolder">
        <source>Select folder</source>
        <translation>Scegli la cartella</translation>
    </message>
    <message id="TtabFilesFrame.strLeftOut">
        <source>%1 entries left out (missing or not playable files):</source>
        <translation>%1 voci escluse (file mancanti o non riproducibili):</translation>
    </message>
    <message id="TtabFilesFrame.strSaveFailed">
        <source>The playlist could not be saved as &quot;%s&quot;.</source>
        <translation>Impossibile salvare la playlist come &quot;%s&quot;.</translation>
    </message>
    <message id="TtabFilesFrame.strPlaylistChanged">
        <source>Playlist has changed. Save now?</source>
        <translation>La playlist è cambiata. Salvare ora?</translation>
    </message>
    <message id="TtabFilesFrame.strNameEmpty">
        <source>Name cannot be empty!</source>
        <translation>Il nome non può essere vuoto!</translation>
    </message>
    <message id="TtabFilesFrame.strNameInvalid">
        <source>Invalid name!</source>
        <translation>Nome non valido!</translation>
    </message>
    <message id="TtabFilesFrame.strNameNotUnique">
        <source>Name must be unique!</source>
        <translation>Il nome deve essere unico!</translation>
    </message>
    <message id="TtabFilesFrame.strDeleteList">
        <source>Are you sure you want to delete the list (and file)?</source>
        <translation>Vuoi davvero eliminare la lista (e il file)?</translation>
    </message>
    <message id="TtabFilesFrame.strRecycleFailed">
        <source>The playlist file could not be moved to the trash: %s</source>
        <translation>Impossibile spostare il file della playlist nel cestino: %s</translation>
    </message>
    <message id="TtabFilesFrame.strAddFiles">
        <source>Add files to the playlist</source>
        <translation>Aggiungi file alla playlist</translation>
    </message>
    <message id="TtabFilesFrame.strBadFileName">
        <source>Bad file name: </source>
        <translation>Nome di file non valido: </translation>
    </message>
    <message id="TtabFilesFrame.strAdding">
        <source>Adding %1 files</source>
        <translation>Aggiunta di %1 file</translation>
    </message>
    <message id="TtabFilesFrame.strRemoveAll">
        <source>Are you sure you want to remove all?</source>
        <translation>Vuoi davvero rimuovere tutto?</translation>
    </message>
    <message id="TtabFilesFrame.ColumnName">
        <source>File Name</source>
        <translation>Nome del file</translation>
    </message>
    <message id="TtabFilesFrame.ColumnModifiedDate">
        <source>Date Modified</source>
        <translation>Data di modifica</translation>
    </message>
    <message id="TtabFilesFrame.colFileName">
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message id="TtabFilesFrame.colLength">
        <source>Length</source>
        <translation>Durata</translation>
    </message>
    <message id="TtabFilesFrame.colDateTime">
        <source>Date Modified</source>
        <translation>Data di modifica</translation>
    </message>
    <message id="TChnlEffectsForm.colCC">
        <source>CC#</source>
        <translation>CC#</translation>
    </message>
    <message id="TChnlEffectsForm.colName">
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message id="TChnlEffectsForm.colValue">
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message id="TChnlEffectsForm.laPITCH">
        <source>PITCH</source>
        <translation>ALTEZZA</translation>
    </message>
    <message id="TChnlEffectsForm.btnResetPitch">
        <source>Reset</source>
        <translation>Azzera</translation>
    </message>
    <message id="TChnlEffectsForm.laVOLUME">
        <source>VOLUME</source>
        <translation>VOLUME</translation>
    </message>
    <message id="TChnlEffectsForm.btnClose">
        <source>Close (ESC)</source>
        <translation>Chiudi (ESC)</translation>
    </message>
    <message id="idCaption">
        <source>Effects for MIDI channel</source>
        <translation>Effetti del canale MIDI</translation>
    </message>
    <message id="TFrameEffects.laGain">
        <source>Pregain</source>
        <translation>Guadagno</translation>
    </message>
    <message id="TFrameEffects.laThreshold">
        <source>Threshold</source>
        <translation>Soglia</translation>
    </message>
    <message id="TFrameEffects.laKnee">
        <source>Knee width</source>
        <translation>Knee</translation>
    </message>
    <message id="TFrameEffects.laRatio">
        <source>Ratio</source>
        <translation>Rapporto</translation>
    </message>
    <message id="TFrameEffects.laAttack">
        <source>Attack</source>
        <translation>Attacco</translation>
    </message>
    <message id="TFrameEffects.laRelease">
        <source>Release</source>
        <translation>Rilascio</translation>
    </message>
    <message id="TFrameEffects.laLFO1Mix">
        <source>LFO1 Mix</source>
        <translation>Mix LFO1</translation>
    </message>
    <message id="TFrameEffects.laLFO1Fq">
        <source>LFO1 Freq</source>
        <translation>Freq. LFO1</translation>
    </message>
    <message id="TFrameEffects.laLFO2Mix">
        <source>LFO2 Mix</source>
        <translation>Mix LFO2</translation>
    </message>
    <message id="TFrameEffects.laLFO2Fq">
        <source>LFO2 Freq</source>
        <translation>Freq. LFO2</translation>
    </message>
    <message id="TFrameEffects.laRevMix">
        <source>Amount</source>
        <translation>Quantità</translation>
    </message>
    <message id="TFrameEffects.laBassLvl">
        <source>Bass level</source>
        <translation>Bassi</translation>
    </message>
    <message id="TFrameEffects.laMidLvl">
        <source>Mid level</source>
        <translation>Medi</translation>
    </message>
    <message id="TFrameEffects.laTrebleLvl">
        <source>Treble level</source>
        <translation>Alti</translation>
    </message>
    <message id="TFrameEffects.rReverb">
        <source>Reverb</source>
        <translation>Riverbero</translation>
    </message>
    <message id="TFrameEffects.rChorus">
        <source>Chorus</source>
        <translation>Chorus</translation>
    </message>
    <message id="TFrameEffects.rCompressor">
        <source>Compressor</source>
        <translation>Compressore</translation>
    </message>
    <message id="TFrameEffects.rEqualizer">
        <source>Equalizer</source>
        <translation>Equalizzatore</translation>
    </message>
    <message id="TFrameEffects.cbEnabled">
        <source>Enabled</source>
        <translation>Attivo</translation>
    </message>
    <message id="TFrameEffects.gbReverbPresets">
        <source>Presets</source>
        <translation>Preset</translation>
    </message>
    <message id="TFrameEffects.rbSubtleRV">
        <source>Subtle</source>
        <translation>Leggero</translation>
    </message>
    <message id="TFrameEffects.rbDarkRV">
        <source>Dark</source>
        <translation>Scuro</translation>
    </message>
    <message id="TFrameEffects.rbCupboardRV">
        <source>Cupboard</source>
        <translation>Armadio</translation>
    </message>
    <message id="TFrameEffects.rbClubRV">
        <source>Club</source>
        <translation>Club</translation>
    </message>
    <message id="TFrameEffects.rbStadiumRV">
        <source>Stadium</source>
        <translation>Stadio</translation>
    </message>
    <message id="TFrameEffects.laSavedPresets">
        <source>Saved Presets</source>
        <translation>Preset salvati</translation>
    </message>
    <message id="TFrameEffects.btnAddPreset.Hint">
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message id="TFrameEffects.btnDelPreset.Hint">
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message id="TFrameEffects.btnSaveAsDefault">
        <source>Save all effects as default</source>
        <translation>Salva tutti gli effetti come predefiniti</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.Hint">
        <source>Handle VST effects for the main output</source>
        <translation>Gestisci gli effetti VST dell&apos;uscita principale</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.HintChannel">
        <source>Handle VST effects for the MIDI channel</source>
        <translation>Gestisci gli effetti VST del canale MIDI</translation>
    </message>
    <message id="TFrameEffects.lbVSTPlugins.Hint">
        <source>Double-click to edit</source>
        <translation>Doppio clic per modificare</translation>
    </message>
    <message id="TFrameEffects.btnAddOne">
        <source>Add VST Effect</source>
        <translation>Aggiungi effetto VST</translation>
    </message>
    <message id="TFrameEffects.btnRemove">
        <source>Remove effect</source>
        <translation>Rimuovi effetto</translation>
    </message>
    <message id="TFrameEffects.btnEditVST">
        <source>Show/Hide Editor</source>
        <translation>Mostra/nascondi editor</translation>
    </message>
    <message id="TFrameEffects.strAddPreset">
        <source>Add %s preset</source>
        <translation>Aggiungi preset %s</translation>
    </message>
    <message id="TFrameEffects.strPresetName">
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message id="TFrameEffects.strNewPreset">
        <source>New preset</source>
        <translation>Nuovo preset</translation>
    </message>
    <message id="TFrameEffects.strBadPresetName">
        <source>&quot;%s&quot; cannot be a preset name. A name must not be empty, begin or end with a blank, begin with &quot;[&quot;, &quot;;&quot; or &quot;#&quot;, or hold &quot;=&quot; or a line break.</source>
        <translation>&quot;%s&quot; non può essere il nome di un preset. Il nome non deve essere vuoto, iniziare o finire con uno spazio, iniziare con &quot;[&quot;, &quot;;&quot; o &quot;#&quot;, né contenere &quot;=&quot; o un a capo.</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects">
        <source>VST Effects (%d)</source>
        <translation>Effetti VST (%d)</translation>
    </message>
    <message id="TfVSTPluginEditor.Caption">
        <source>VST Plugin Editor</source>
        <translation>Editor plugin VST</translation>
    </message>
    <message id="TfVSTPluginEditor.Label1">
        <source>Program</source>
        <translation>Programma</translation>
    </message>
    <message id="TfVSTPluginEditor.cbEnabled">
        <source>Enabled</source>
        <translation>Attivo</translation>
    </message>
    <message id="TfVSTPluginEditor.btnClose.Hint">
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message id="TfVSTPluginsForm.Caption">
        <source>VST Plugins</source>
        <translation>Plugin VST</translation>
    </message>
    <message id="TfVSTPluginsForm.laFolders">
        <source>VST plugin folders</source>
        <translation>Cartelle dei plugin VST</translation>
    </message>
    <message id="TfVSTPluginsForm.laPlugins">
        <source>VST effects found</source>
        <translation>Effetti VST trovati</translation>
    </message>
    <message id="TfVSTPluginsForm.btnFolders">
        <source>Add VST folder</source>
        <translation>Aggiungi cartella VST</translation>
    </message>
    <message id="TfVSTPluginsForm.btnScan">
        <source>Scan folder</source>
        <translation>Analizza cartella</translation>
    </message>
    <message id="TfVSTPluginsForm.btnDropFolder">
        <source>Remove folder</source>
        <translation>Rimuovi cartella</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddOne">
        <source>Add single file</source>
        <translation>Aggiungi un file</translation>
    </message>
    <message id="TfVSTPluginsForm.btnRemove">
        <source>Remove plugin</source>
        <translation>Rimuovi plugin</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddToBus">
        <source>Add to &quot;VST Effects&quot;</source>
        <translation>Aggiungi a &quot;Effetti VST&quot;</translation>
    </message>
    <message id="TfVSTPluginsForm.btnClose">
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message id="TfVSTPluginsForm.strListed">
        <source>%d plugins listed</source>
        <translation>%d plugin elencati</translation>
    </message>
    <message id="TfVSTPluginsForm.str32Bit">
        <source>32 bit version</source>
        <translation>versione a 32 bit</translation>
    </message>
    <message id="TfVSTPluginsForm.strNoPlugin">
        <source>no VST plugin library</source>
        <translation>non è una libreria di plugin VST</translation>
    </message>
    <message id="TfVSTPluginsForm.strInstrument">
        <source>VST instrument, not effect</source>
        <translation>strumento VST, non effetto</translation>
    </message>
    <message id="TfVSTPluginsForm.strEffect">
        <source>VST effect, not instrument</source>
        <translation>effetto VST, non strumento</translation>
    </message>
    <message id="TfVSTPluginsForm.strNotSuitable">
        <source>Not a suitable plugin: </source>
        <translation>Plugin non adatto: </translation>
    </message>
    <message id="TfVSTPluginsForm.strCouldNotOpen">
        <source>Could not open effect</source>
        <translation>Impossibile aprire l&apos;effetto</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes">
        <source>Notes</source>
        <translation>Note</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes.Hint">
        <source>The note strips of the MIDI channels, or the tags of the MP3 file</source>
        <translation>Le strisce di note dei canali MIDI, o i tag del file MP3</translation>
    </message>
    <message id="TMP3TagsForm.Caption">
        <source>MP3 Tags</source>
        <translation>Tag MP3</translation>
    </message>
    <message id="TMP3TagsForm.laVersion">
        <source>ID3 version:</source>
        <translation>Versione ID3:</translation>
    </message>
    <message id="TMP3TagsForm.laTitle">
        <source>Title:</source>
        <translation>Titolo:</translation>
    </message>
    <message id="TMP3TagsForm.laArtist">
        <source>Artist:</source>
        <translation>Artista:</translation>
    </message>
    <message id="TMP3TagsForm.laAlbum">
        <source>Album:</source>
        <translation>Album:</translation>
    </message>
    <message id="TMP3TagsForm.laEncoder">
        <source>Encoder:</source>
        <translation>Codificatore:</translation>
    </message>
    <message id="TMP3TagsForm.laLyrics">
        <source>Synchronised lyrics:</source>
        <translation>Testi sincronizzati:</translation>
    </message>
    <message id="TMP3TagsForm.btnClose">
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message id="TfSVMainWin2.btnSavePlaylistAudio">
        <source>Save all files in selected Playlist:</source>
        <translation>Salva tutti i file della playlist scelta:</translation>
    </message>
    <message id="TfSVMainWin2.SelectOutputFolder">
        <source>Select output folder</source>
        <translation>Scegli la cartella di destinazione</translation>
    </message>
    <message id="TfSVMainWin2.btnMenuSF2.Hint">
        <source>Choose the default SoundFont from the list</source>
        <translation>Scegli il SoundFont predefinito dall&apos;elenco</translation>
    </message>
    <message id="strChangeSF2forAll">
        <source>Some channels use a SoundFont of their own. Use the new default SoundFont for all channels?</source>
        <translation>Alcuni canali usano un proprio SoundFont. Usare il nuovo SoundFont predefinito per tutti i canali?</translation>
    </message>
    <message id="strCouldNotExtract">
        <source>Could not extract data. Reason: </source>
        <translation>Impossibile estrarre i dati. Motivo: </translation>
    </message>
    <message id="IDS_44">
        <source> is not of correct format. Not decompressed.</source>
        <translation> non ha un formato corretto. Non decompresso.</translation>
    </message>
    <message id="TfSF2_Presets.Caption">
        <source>SoundFont Presets</source>
        <translation>Preset SoundFont</translation>
    </message>
    <message id="TfSF2_Presets.Label1">
        <source>Select SoundFont Preset for MIDI:</source>
        <translation>Scegli il preset SoundFont per il MIDI:</translation>
    </message>
    <message id="TfSF2_Presets.Label2">
        <source>Midi Channel:</source>
        <translation>Canale MIDI:</translation>
    </message>
    <message id="TfSF2_Presets.Label3">
        <source>Bank:</source>
        <translation>Banco:</translation>
    </message>
    <message id="TfSF2_Presets.btnOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="TfSF2_Presets.btnCancel">
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message id="TPresetsTreeForm.colTime">
        <source>Bar:Beat:Tick</source>
        <translation>Batt:Mov:Tick</translation>
    </message>
    <message id="TPresetsTreeForm.colProgram">
        <source>MIDI Program</source>
        <translation>Programma</translation>
    </message>
    <message id="TPresetsTreeForm.colPreset">
        <source>SoundFont Preset</source>
        <translation>Preset SoundFont</translation>
    </message>
    <message id="TPresetsTreeForm.Caption">
        <source>Choose Preset (ESC=Close)</source>
        <translation>Scegli preset (ESC=Chiudi)</translation>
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
        <translation>Pausa</translation>
    </message>
    <message id="stContinue">
        <source>Continue</source>
        <translation>Continua</translation>
    </message>
    <message id="TFrameSFVXFiles.DownloadError">
        <source>Download error</source>
        <translation>Errore di download</translation>
    </message>
    <message id="TFrameSFVXFiles.MustStop">
        <source>You must stop playback at first</source>
        <translation>Devi prima fermare la riproduzione</translation>
    </message>
    <message id="TFrameSFVXFiles.FileNotFound">
        <source>File not found</source>
        <translation>File non trovato</translation>
    </message>
    <message id="TFrameSFVXFiles.CouldNotInstall">
        <source>Could not install the new file</source>
        <translation>Impossibile installare il nuovo file</translation>
    </message>
    <message id="msgUninstall">
        <source>The SoundFont %s has been installed by Sonavell. Do you want to completely uninstall and delete all data?</source>
        <translation>Il SoundFont %s è stato installato da Sonavell. Vuoi disinstallarlo completamente ed eliminare tutti i dati?</translation>
    </message>
    <message id="TFrameSFVXFiles.btnDownload">
        <source>Download and install</source>
        <translation>Scarica e installa</translation>
    </message>
    <message id="TFrameSFVXFiles.btnCancel">
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message id="TFrameSFVXFiles.laWeb">
        <source>Visit this web site for more high quality SoundFonts:</source>
        <translation>Visita questo sito per altri SoundFont di alta qualità:</translation>
    </message>
    <message id="TfSoundFonts.Caption">
        <source>Choose SoundFont (ESC=Close)</source>
        <translation>Scegli SoundFont (ESC=Chiudi)</translation>
    </message>
    <message id="TfSoundFonts.Open">
        <source>Open ...</source>
        <translation>Apri ...</translation>
    </message>
    <message id="TfSVMainWin2.btnPlayLive.Hint">
        <source>Play Live from MIDI Input</source>
        <translation>Suona dal vivo dall&apos;ingresso MIDI</translation>
    </message>
    <message id="TfSVMainWin2.btnStopLive.Hint">
        <source>Stop live playback</source>
        <translation>Ferma la riproduzione dal vivo</translation>
    </message>
    <message id="strNoMidiInPorts">
        <source>No MIDI input ports are available. At least one port is needed to play from: a virtual MIDI port can be installed. Its web page opens when you press OK.</source>
        <translation>Non ci sono porte di ingresso MIDI. Serve almeno una porta da cui suonare: si può installare una porta MIDI virtuale. La sua pagina web si apre quando premi OK.</translation>
    </message>
    <message id="IDS_31">
        <source>You need to select an input port</source>
        <translation>Devi selezionare una porta di ingresso</translation>
    </message>
    <message id="strLiveStartError">
        <source>The MIDI input port &quot;%s&quot; could not be opened.</source>
        <translation>Non è stato possibile aprire la porta di ingresso MIDI &quot;%s&quot;.</translation>
    </message>
    <message id="TfSVMainWin2.PresetNotFound">
        <source>Not found</source>
        <translation>Non trovato</translation>
    </message>
    <message id="strLiveEnded">
        <source>Live playback has ended: %s</source>
        <translation>La riproduzione dal vivo è terminata: %s</translation>
    </message>
    <message id="TfSVMainWin2.btnManageSFs">
        <source>Manage SoundFonts</source>
        <translation>Gestisci SoundFont</translation>
    </message>
    <message id="strFileIsInUse">
        <source>File is in use and cannot be reinstalled now.</source>
        <translation>Il file è in uso e non può essere reinstallato ora.</translation>
    </message>
    <message id="strExtExists">
        <source>The extracted file exists. Overwrite?</source>
        <translation>Il file estratto esiste. Sovrascrivere?</translation>
    </message>
    <message id="strSTDSf2">
        <source>Alternative Default GM SoundFont:</source>
        <translation>SoundFont GM predefinito alternativo:</translation>
    </message>
    <message id="TfRemoveSF2.Caption">
        <source>Remove SoundFont from list</source>
        <translation>Rimuovi SoundFont dall&apos;elenco</translation>
    </message>
    <message id="TfRemoveSF2.lbSoundFonts.Hint">
        <source>Double-click to set as default</source>
        <translation>Doppio clic per impostare come predefinito</translation>
    </message>
    <message id="TfRemoveSF2.btnRemove">
        <source>Remove from list</source>
        <translation>Rimuovi dall&apos;elenco</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall">
        <source>Reinstall</source>
        <translation>Reinstalla</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall.Hint">
        <source>Extract and install</source>
        <translation>Estrai e installa</translation>
    </message>
    <message id="TfRemoveSF2.btnUninstall">
        <source>Uninstall</source>
        <translation>Disinstalla</translation>
    </message>
    <message id="TfRemoveSF2.btnAll">
        <source>(Un)Select All</source>
        <translation>(De)seleziona tutto</translation>
    </message>
    <message id="TfRemoveSF2.btnClose">
        <source>Close (ESC)</source>
        <translation>Chiudi (ESC)</translation>
    </message>
    <message id="TfRemoveSF2.gbSTDSF2.Hint">
        <source>Must be a complete GM SoundFont</source>
        <translation>Deve essere un SoundFont GM completo</translation>
    </message>
    <message id="TfRemoveSF2.btnStandard">
        <source>Use selected</source>
        <translation>Usa selezionato</translation>
    </message>
    <message id="TfRemoveSF2.laStandard">
        <source>Set the selected SoundFont to an alternative default GM (to look for missing Presets)</source>
        <translation>Imposta il SoundFont selezionato come GM predefinito alternativo (per cercare i preset mancanti)</translation>
    </message>
    <message id="TfRemoveSF2.Wait">
        <source>Wait...</source>
        <translation>Attendere...</translation>
    </message>
    <message id="TfRemoveSF2.NoUninstallDefault">
        <source>You cannot uninstall the Default SoundFont</source>
        <translation>Non è possibile disinstallare il SoundFont predefinito</translation>
    </message>
    <message id="strNotGMFile">
        <source>File is not GM type</source>
        <translation>Il file non è di tipo GM</translation>
    </message>
    <message id="TTrackControlFrame1.btnChnl.Hint">
        <source>Toggle track size</source>
        <translation>Cambia la dimensione della traccia</translation>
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
        <translation>Preset MIDI</translation>
    </message>
    <message id="TTrackControlFrame1.btnMute">
        <source>Mute</source>
        <translation>Muto</translation>
    </message>
    <message id="TTrackControlFrame1.btnSolo">
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message id="TTrackControlFrame1.pbNumNotes.Hint">
        <source>%d notes</source>
        <translation>%d note</translation>
    </message>
    <message id="TfTrackNotes.Caption">
        <source>Pianoroll for MIDI Channels</source>
        <translation>Pianoroll dei canali MIDI</translation>
    </message>
    <message id="TfTrackNotes.btnPlayAll">
        <source>Enable All</source>
        <translation>Attiva tutti</translation>
    </message>
    <message id="TfTrackNotes.btnPlay.Hint">
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message id="TfTrackNotes.btnStop.Hint">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="TfTrackNotes.cbMinimizeAll">
        <source>Minimize All</source>
        <translation>Riduci tutti</translation>
    </message>
    <message id="TfTrackNotes.laHorizontal">
        <source>Horizontal</source>
        <translation>Orizzontale</translation>
    </message>
    <message id="TfTrackNotes.VertScrollBoxTracks.Hint">
        <source>Scroll through tracks</source>
        <translation>Scorri le tracce</translation>
    </message>
    <message id="strSongOpenError">
        <source>Could not open &quot;%1&quot;: %2</source>
        <translation>Impossibile aprire &quot;%1&quot;: %2</translation>
    </message>
    <message id="SettingsStore.strNotSaved">
        <source>Your settings are not saved while this is so; the file is left as it is.</source>
        <translation>Finché è così le impostazioni non vengono salvate; il file resta com&apos;è.</translation>
    </message>
    <message id="SettingsStore.strFolder">
        <source>The settings folder &quot;%1&quot; cannot be used: %2</source>
        <translation>La cartella delle impostazioni &quot;%1&quot; non è utilizzabile: %2</translation>
    </message>
    <message id="SettingsStore.strUnreadable">
        <source>The settings file &quot;%1&quot; could not be read: %2</source>
        <translation>Impossibile leggere il file delle impostazioni &quot;%1&quot;: %2</translation>
    </message>
    <message id="strCannotWriteFile">
        <source>Cannot write to file %s.</source>
        <translation>Impossibile scrivere il file %s.</translation>
    </message>
    <message id="strWriteStopped">
        <source>Writing was stopped before the end of the song: &quot;%1&quot; holds only its first %2.</source>
        <translation>La scrittura è stata interrotta prima della fine del brano: &quot;%1&quot; ne contiene solo i primi %2.</translation>
    </message>
    <message id="strWriteStoppedFiles">
        <source>Writing was stopped before the end of the song: these files hold only its first %1:</source>
        <translation>La scrittura è stata interrotta prima della fine del brano: questi file ne contengono solo i primi %1:</translation>
    </message>
    <message id="strSongsNotWritten">
        <source>These songs of the playlist could not be opened and were not written:</source>
        <translation>Questi brani della playlist non si sono potuti aprire e non sono stati scritti:</translation>
    </message>
    <message id="strDocumentMissing">
        <source>The document &quot;%s&quot; is not installed.</source>
        <translation>Il documento &quot;%s&quot; non è installato.</translation>
    </message>
    <message id="strDocumentNoViewer">
        <source>No program was found to show this document. You can open it yourself: %s</source>
        <translation>Nessun programma trovato per mostrare questo documento. Puoi aprirlo tu stesso: %s</translation>
    </message>
    <message id="TfInfo.CaptionError">
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message id="TfInfo.CaptionQuestion">
        <source>Question</source>
        <translation>Domanda</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX.Offline">
        <source>Packed SoundFonts are installed from the maker&apos;s web site, which cannot be reached (no connection, or this build names no site)</source>
        <translation>I SoundFont compressi si installano dal sito web del produttore, che non è raggiungibile (nessuna connessione, o questa versione non indica alcun sito)</translation>
    </message>
    <message id="strFinalizingWait">
        <source>Finalizing.... Wait</source>
        <translation>Completamento.... Attendere</translation>
    </message>
    <message id="strMode">
        <source>Mode: %s</source>
        <translation>Modo: %s</translation>
    </message>
    <message id="strlaDownloading">
        <source>Downloading ... </source>
        <translation>Download in corso ... </translation>
    </message>
    <message id="strlaFinalizing">
        <source>Finalizing ... </source>
        <translation>Completamento ... </translation>
    </message>
    <message id="TtabFilesFrame.strPlaying">
        <source>Playing ...</source>
        <translation>In riproduzione ...</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffersOffline">
        <source>No packed SoundFonts can be offered: the maker&apos;s site cannot be reached (no connection, or this build names no site).</source>
        <translation>Nessun SoundFont compresso può essere offerto: il sito del produttore non è raggiungibile (nessuna connessione, o questa versione non indica alcun sito).</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffers">
        <source>No packed SoundFonts are offered: this build names no site to download them from.</source>
        <translation>Nessun SoundFont compresso è offerto: questa versione non indica alcun sito da cui scaricarli.</translation>
    </message>
    <message id="strSamplesNotLoaded">
        <source>%1 samples of &quot;%2&quot; were not loaded: their audio would take more than the %3 MB of memory that this SoundFont may use.</source>
        <translation>%1 campioni di &quot;%2&quot; non sono stati caricati: il loro audio occuperebbe più dei %3 MB di memoria che questo SoundFont può usare.</translation>
    </message>
    <message id="strSamplesBeingExpanded">
        <source>Audio samples are being expanded from a ViXpacked SoundFont. Please try again when that is done.</source>
        <translation>È in corso l&apos;espansione dei campioni audio da un SoundFont ViXpacked. Riprova al termine.</translation>
    </message>
    <message id="strSFVXBeingDownloaded">
        <source>A ViXpacked SoundFont is being downloaded. Please try again when the download is done.</source>
        <translation>È in corso il download di un SoundFont ViXpacked. Riprova al termine del download.</translation>
    </message>
    <message id="strInstanceLockIsLink">
        <source>the lock file &quot;%s&quot; is a link, not a file</source>
        <translation>il file di blocco &quot;%s&quot; è un collegamento, non un file</translation>
    </message>
    <message id="strInstanceLockIsFolder">
        <source>the lock file &quot;%s&quot; is a folder, not a file</source>
        <translation>il file di blocco &quot;%s&quot; è una cartella, non un file</translation>
    </message>
    <message id="strInstanceLockIsNoFile">
        <source>the lock file &quot;%s&quot; is not a plain file</source>
        <translation>il file di blocco &quot;%s&quot; non è un file normale</translation>
    </message>
</context>
</TS>
