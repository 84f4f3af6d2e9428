<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="TfAbout.Caption">
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message id="TfAbout.btnVersion">
        <source>New version available?</source>
        <translation>Nouvelle version disponible ?</translation>
    </message>
    <message id="TfAbout.btnVersion.Hint">
        <source>Check for a new version</source>
        <translation>Rechercher une nouvelle version</translation>
    </message>
    <message id="TfAbout.btnSVLNews">
        <source>See version history</source>
        <translation>Voir l&apos;historique des versions</translation>
    </message>
    <message id="TfAbout.btnCLose">
        <source>Close (ESC)</source>
        <translation>Fermer (ESC)</translation>
    </message>
    <message id="TfSVMainWin2.laVBR">
        <source>VBR Quality preset:</source>
        <translation>Qualité VBR :</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Low">
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Normal">
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Medium">
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.High">
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.VeryHigh">
        <source>Very high</source>
        <translation>Très haute</translation>
    </message>
    <message id="TfSVMainWin2.cbNotVBR">
        <source>Not VBR but Bitrate:</source>
        <translation>Pas de VBR mais le débit :</translation>
    </message>
    <message id="TfSVMainWin2.rbInMidiFolder">
        <source>The same folders as the source file (source name -&gt; file name)</source>
        <translation>Les dossiers du fichier source (nom source -&gt; nom de fichier)</translation>
    </message>
    <message id="TfSVMainWin2.rbInFolder">
        <source>In the folder:</source>
        <translation>Dans le dossier :</translation>
    </message>
    <message id="TfSVMainWin2.btnFolder">
        <source>Choose folder and file name</source>
        <translation>Choisir le dossier et le nom</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveChannels">
        <source>Save audio for each MIDI channel separately</source>
        <translation>Enregistrer l&apos;audio de chaque canal MIDI séparément</translation>
    </message>
    <message id="TfSVMainWin2.cbMaximize">
        <source>Maximize volume level</source>
        <translation>Maximiser le niveau du volume</translation>
    </message>
    <message id="TfSVMainWin2.laMaxLevel">
        <source> dB level (0 = max)</source>
        <translation> niveau dB (0 = max)</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveLyrics">
        <source>Save file with Karaoke lyrics</source>
        <translation>Enregistrer le fichier avec les paroles karaoké</translation>
    </message>
    <message id="TfSVMainWin2.gbSaveIn">
        <source>Save In</source>
        <translation>Enregistrer dans</translation>
    </message>
    <message id="TfSVMainWin2.btnNewPlay">
        <source>Save current file only</source>
        <translation>Enregistrer seulement le fichier actuel</translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness">
        <source>Loudness</source>
        <translation>Sonie</translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness.Hint">
        <source>&quot;Loudness&quot; acts as a smoothing function for sound peaks</source>
        <translation>« Sonie » adoucit les crêtes du son</translation>
    </message>
    <message id="TChnlCtrlFrame.btnFX">
        <source>Effects</source>
        <translation>Effets</translation>
    </message>
    <message id="TframeOptions.SystemDefault">
        <source>System default</source>
        <translation>Défaut du système</translation>
    </message>
    <message id="TframeOptions.NullEndpoint">
        <source>Null output (no sound)</source>
        <translation>Sortie nulle (aucun son)</translation>
    </message>
    <message id="TExceptionForm.Caption">
        <source>%s - application error</source>
        <translation>%s - erreur de l&apos;application</translation>
    </message>
    <message id="TExceptionForm.Label1">
        <source>There was an error during the execution of this program. Please send this report for analysis.</source>
        <translation>Une erreur s&apos;est produite pendant l&apos;exécution du programme. Veuillez envoyer ce rapport pour analyse.</translation>
    </message>
    <message id="TExceptionForm.btnSend">
        <source>Send report</source>
        <translation>Envoyer le rapport</translation>
    </message>
    <message id="TExceptionForm.NotWritten">
        <source>The report could not be written in %s</source>
        <translation>Le rapport n&apos;a pas pu être écrit dans %s</translation>
    </message>
    <message id="TExceptionForm.Thanks">
        <source>Thanks for your cooperation!</source>
        <translation>Merci de votre coopération !</translation>
    </message>
    <message id="TExceptionForm.NotSent">
        <source>The report could not be sent. It is kept in %s</source>
        <translation>Le rapport n&apos;a pas pu être envoyé. Il est conservé dans %s</translation>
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
        <translation>Oui</translation>
    </message>
    <message id="TfInfo.btnNo">
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message id="TfInfo.btnCancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="strlaItalian">
        <source>Italian</source>
        <translation>Italien</translation>
    </message>
    <message id="strlaSpanish">
        <source>Spanish</source>
        <translation>Espagnol</translation>
    </message>
    <message id="strlaGerman">
        <source>German</source>
        <translation>Allemand</translation>
    </message>
    <message id="laFrench">
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message id="strlaEnglish">
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message id="TfSVMainWin2.btnOptions1">
        <source>1 Options</source>
        <translation>1 Options</translation>
    </message>
    <message id="TfSVMainWin2.btnPlaylist">
        <source>2 Files and Playlists</source>
        <translation>2 Fichiers et listes</translation>
    </message>
    <message id="TfSVMainWin2.btnChnlCtrl">
        <source>3 MIDI Channels</source>
        <translation>3 Canaux MIDI</translation>
    </message>
    <message id="TfSVMainWin2.btnEffects">
        <source>4 Main Effects</source>
        <translation>4 Effets principaux</translation>
    </message>
    <message id="TfSVMainWin2.btnAudioFile">
        <source>5 Create audio file</source>
        <translation>5 Créer un fichier audio</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX">
        <source>6 Install SFVX file</source>
        <translation>6 Installer un fichier SFVX</translation>
    </message>
    <message id="TfSVMainWin2.btnLyrics">
        <source>7 Lyrics</source>
        <translation>7 Paroles</translation>
    </message>
    <message id="TfSVMainWin2.btnTracksList">
        <source>Tracks &amp;&amp; Notes</source>
        <translation>Pistes &amp;&amp; notes</translation>
    </message>
    <message id="TfSVMainWin2.btnExit">
        <source>EXIT</source>
        <translation>QUITTER</translation>
    </message>
    <message id="TfSVMainWin2.btnChooseSF2.Hint">
        <source>Choose the default SoundFont</source>
        <translation>Choisir le SoundFont par défaut</translation>
    </message>
    <message id="TfSVMainWin2.laDefaultSoundFont">
        <source>SoundFont:</source>
        <translation>SoundFont :</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMidi">
        <source>Open MIDI, Arrangement or MP3</source>
        <translation>Ouvrir MIDI, arrangement ou MP3</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMP3">
        <source>Open MP3 File</source>
        <translation>Ouvrir MP3</translation>
    </message>
    <message id="TfSVMainWin2.btnPlay">
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message id="TfSVMainWin2.btnStop">
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message id="TfSVMainWin2.btnPause.Hint">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="TfSVMainWin2.btnFastBack.Hint">
        <source>Rewind - Keep CTRL down to go to start of song</source>
        <translation>Retour - maintenez CTRL pour aller au début du morceau</translation>
    </message>
    <message id="TfSVMainWin2.btnFastForw.Hint">
        <source>Fast forward - keep CTRL down to jump 10 bars</source>
        <translation>Avance rapide - maintenez CTRL pour sauter 10 mesures</translation>
    </message>
    <message id="TfSVMainWin2.btnBackToStart.Hint">
        <source>Previous song</source>
        <translation>Morceau précédent</translation>
    </message>
    <message id="TfSVMainWin2.btnNextSong.Hint">
        <source>Next song</source>
        <translation>Morceau suivant</translation>
    </message>
    <message id="IDS_33">
        <source> [Arr Changed]</source>
        <translation> [Arrangement modifié]</translation>
    </message>
    <message id="TfSVMainWin2.SaveMidiDialog">
        <source>Save MIDI file (without Arrangement)</source>
        <translation>Enregistrer le fichier MIDI (sans arrangement)</translation>
    </message>
    <message id="TfSVMainWin2.SaveArr.Hint">
        <source>Save Arrangement (*.svl)</source>
        <translation>Enregistrer l&apos;arrangement (*.svl)</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveArr">
        <source>Save Arr</source>
        <translation>Enreg. arr.</translation>
    </message>
    <message id="TfSVMainWin2.SaveArrAs.Hint">
        <source>Save Arr As...</source>
        <translation>Enreg. arr. sous...</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveMidi">
        <source>Save MIDI file</source>
        <translation>Enreg. MIDI</translation>
    </message>
    <message id="TfSVMainWin2.UnmuteAll.Hint">
        <source>Enable all MIDI channels (except 4 if always muted) </source>
        <translation>Activer tous les canaux MIDI (sauf le 4 s&apos;il est toujours muet) </translation>
    </message>
    <message id="strlaNormalScreen">
        <source>Normal Screen</source>
        <extracomment>The full-screen button while the window is in full screen</extracomment>
        <translation>Écran normal</translation>
    </message>
    <message id="IDS_1">
        <source>Choose Default SoundFont</source>
        <translation>Choisir le SoundFont par défaut</translation>
    </message>
    <message id="IDS_2">
        <source>Choose SoundFont for channel</source>
        <translation>Choisir le SoundFont du canal</translation>
    </message>
    <message id="IDS_3">
        <source>File already in use</source>
        <translation>Fichier déjà utilisé</translation>
    </message>
    <message id="IDS_5">
        <source>ViXpacked SoundFont already installed</source>
        <translation>SoundFont ViXpacked déjà installé</translation>
    </message>
    <message id="strlaNeedOneSF2">
        <source>You need to define at least one SoundFont at first!</source>
        <translation>Vous devez d&apos;abord définir au moins un SoundFont !</translation>
    </message>
    <message id="strSongReadError">
        <source>Could not read &quot;%s&quot;: it is no MIDI file or arrangement.</source>
        <translation>Impossible de lire « %s » : ce n&apos;est ni un fichier MIDI ni un arrangement.</translation>
    </message>
    <message id="strMP3DecodeError">
        <source>Could not decode &quot;%s&quot;.</source>
        <translation>Impossible de décoder « %s ».</translation>
    </message>
    <message id="TframeOptions.MoveFiles">
        <source>All SFVX files will now be moved to the new folder</source>
        <translation>Tous les fichiers SFVX vont maintenant être déplacés dans le nouveau dossier</translation>
    </message>
    <message id="TframeOptions.MoveFailed">
        <source>Could not move all files</source>
        <translation>Impossible de déplacer tous les fichiers</translation>
    </message>
    <message id="strSynthError">
        <source>Could not start the synth - unknown reason. Please try again</source>
        <translation>Impossible de démarrer le synthétiseur - raison inconnue. Veuillez réessayer</translation>
    </message>
    <message id="strlaWritingFile">
        <source>Writing file &quot;%s&quot;</source>
        <translation>Écriture du fichier « %s »</translation>
    </message>
    <message id="strlaPleaseWait">
        <source> - please wait ...</source>
        <translation> - veuillez patienter ...</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness">
        <source>Loudness</source>
        <translation>Sonie</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness.Hint">
        <source>&quot;Loudness&quot; acts as a smoothing function for sound peaks</source>
        <translation>« Sonie » adoucit les crêtes du son</translation>
    </message>
    <message id="TfSVMainWin2.btnPan0.Hint">
        <source>Press to reset</source>
        <translation>Appuyez pour réinitialiser</translation>
    </message>
    <message id="TfSVMainWin2.btnPitchReset">
        <source>Reset</source>
        <translation>Réinit.</translation>
    </message>
    <message id="TfSVMainWin2.laPitchCaption">
        <source>Transpose</source>
        <translation>Transposition</translation>
    </message>
    <message id="TfSVMainWin2.laTempoCaption">
        <source>Tempo factor</source>
        <translation>Facteur de tempo</translation>
    </message>
    <message id="TfSVMainWin2.btnFullScreen">
        <source>Full Screen</source>
        <translation>Plein écran</translation>
    </message>
    <message id="TfSVMainWin2.btnAbout">
        <source>About Sonavell64</source>
        <translation>À propos de Sonavell64</translation>
    </message>
    <message id="TfSVMainWin2.btnHelp.Hint">
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message id="TframeOptions.gbMIDIIn">
        <source>Live playback (MIDI In)</source>
        <translation>Lecture en direct (entrée MIDI)</translation>
    </message>
    <message id="TframeOptions.cbWASAP1">
        <source>Use WASAPI audio output</source>
        <translation>Utiliser la sortie audio WASAPI</translation>
    </message>
    <message id="TframeOptions.Label2">
        <source>Select MIDI input port</source>
        <translation>Choisir le port d&apos;entrée MIDI</translation>
    </message>
    <message id="TframeOptions.cbMidiInChnl1">
        <source>Use MIDI channel 1 only</source>
        <translation>Utiliser uniquement le canal MIDI 1</translation>
    </message>
    <message id="TframeOptions.cbTrayIcon">
        <source>Minimize to the notification area</source>
        <translation>Réduire dans la zone de notification</translation>
    </message>
    <message id="TframeOptions.cbStartAtLoad">
        <source>Start Live playback at program start-up</source>
        <translation>Lecture en direct au lancement du programme</translation>
    </message>
    <message id="TframeOptions.gbChannelOptions">
        <source>Channel Options</source>
        <translation>Options des canaux</translation>
    </message>
    <message id="TframeOptions.btnPlayAll">
        <source>Unmute all channels</source>
        <translation>Réactiver tous les canaux</translation>
    </message>
    <message id="TframeOptions.cbCC91Reverb">
        <source>Allow MIDI CC#91 to set Reverb</source>
        <translation>Autoriser le MIDI CC#91 à régler la réverbération</translation>
    </message>
    <message id="TframeOptions.cbCC93Chorus">
        <source>Allow MIDI CC#93 to set Chorus</source>
        <translation>Autoriser le MIDI CC#93 à régler le chorus</translation>
    </message>
    <message id="TframeOptions.cbChnl4Muted">
        <source>Keep MIDI Channel 4 muted</source>
        <translation>Garder le canal MIDI 4 muet</translation>
    </message>
    <message id="TframeOptions.gbMIDIPlayback">
        <source>MIDI/MP3 Playback</source>
        <translation>Lecture MIDI/MP3</translation>
    </message>
    <message id="TframeOptions.cbSkipSilenceStart">
        <source>Skip initial silence (also when creating an audio file)</source>
        <translation>Sauter le silence initial (aussi en fichier audio)</translation>
    </message>
    <message id="TframeOptions.Label1">
        <source>Fade in (sec)</source>
        <translation>Fondu d&apos;entrée (s)</translation>
    </message>
    <message id="TframeOptions.Label3">
        <source>Fade out (sec)</source>
        <translation>Fondu de sortie (s)</translation>
    </message>
    <message id="TframeOptions.cbAutoPlay">
        <source>Always play file after opened</source>
        <translation>Toujours lire le fichier après l&apos;ouverture</translation>
    </message>
    <message id="TframeOptions.cbRepeatAll">
        <source>When playing a Playlist or Explorer list: repeat all  files</source>
        <translation>Liste ou explorateur : répéter tous les fichiers</translation>
    </message>
    <message id="TframeOptions.gbStdOutPort">
        <source>Select standard audio out port</source>
        <translation>Choisir la sortie audio standard</translation>
    </message>
    <message id="TframeOptions.btnTestPlayback">
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message id="TframeOptions.gbSFVXFolder">
        <source>Select folder for SFVX data</source>
        <translation>Choisir le dossier des données SFVX</translation>
    </message>
    <message id="TframeOptions.btnSelectFolder">
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message id="strlaNoAudioDevice">
        <source>There are no audio devices on this computer! Nothing to do.</source>
        <translation>Il n&apos;y a aucun périphérique audio sur cet ordinateur ! Rien à faire.</translation>
    </message>
    <message id="TframeOptions.Done">
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message id="strlaNewVersionFound">
        <source>A new version (%s) of the software is available and can be installed when you exit the program</source>
        <translation>Une nouvelle version (%s) du logiciel est disponible et peut être installée en quittant le programme</translation>
    </message>
    <message id="strlnNothingFound">
        <source>Nothing right now! Come back later</source>
        <translation>Rien pour l&apos;instant ! Revenez plus tard</translation>
    </message>
    <message id="strlaProceed">
        <source>. Proceed?</source>
        <translation>. Continuer ?</translation>
    </message>
    <message id="strARRChangedSave">
        <source>The Arrangement has changed and can be saved in an Arrangement file with MIDI data. Save now?</source>
        <translation>L&apos;arrangement a changé et peut être enregistré dans un fichier d&apos;arrangement avec les données MIDI. Enregistrer maintenant ?</translation>
    </message>
    <message id="noFileLoadedYet">
        <source>No file loaded yet</source>
        <translation>Aucun fichier chargé</translation>
    </message>
    <message id="TfSaveMidi.Caption">
        <source>Save MIDI file</source>
        <translation>Enregistrer le fichier MIDI</translation>
    </message>
    <message id="TfSaveMidi.Label1">
        <source>You have changed items that can be saved in the MIDI file. Choose what you want to do with these.</source>
        <translation>Vous avez modifié des éléments qui peuvent être enregistrés dans le fichier MIDI. Choisissez ce que vous voulez en faire.</translation>
    </message>
    <message id="TfSaveMidi.cbTranspose">
        <source>Transpose notes?</source>
        <translation>Transposer les notes ?</translation>
    </message>
    <message id="TfSaveMidi.cbVolume">
        <source>Save changes to CC 7 Volume?</source>
        <translation>Enregistrer les modifications du volume CC 7 ?</translation>
    </message>
    <message id="TfSaveMidi.cbPan">
        <source>Save changes to CC 10 Pan</source>
        <translation>Enregistrer les modifications du panoramique CC 10</translation>
    </message>
    <message id="TfSaveMidi.cbProgram">
        <source>Save changes to MIDI Programs?</source>
        <translation>Enregistrer les modifications des programmes MIDI ?</translation>
    </message>
    <message id="TfSaveMidi.btnYes">
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message id="TfSaveMidi.btnNo">
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message id="TfSaveMidi.btnCancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="TfSaveMidi.btnYesToAll">
        <source>Yes to All</source>
        <translation>Oui pour tout</translation>
    </message>
    <message id="TVersionCheck.NotVerified">
        <source>The update package could not be verified and was deleted.</source>
        <translation>Le paquet de mise à jour n&apos;a pas pu être vérifié et a été supprimé.</translation>
    </message>
    <message id="TVersionCheck.NotDownloaded">
        <source>Update file was not downloaded!</source>
        <translation>Le fichier de mise à jour n&apos;a pas été téléchargé !</translation>
    </message>
    <message id="TVersionCheck.Downloaded">
        <source>Downloaded </source>
        <translation>Téléchargé </translation>
    </message>
    <message id="TfSVMainWin2.btnCancelWriting">
        <source>Cancel writing files</source>
        <translation>Annuler l&apos;écriture des fichiers</translation>
    </message>
    <message id="strlaExpanding">
        <source>Expanding audio samples from ViXpacked SoundFont</source>
        <translation>Décompression des échantillons audio du SoundFont ViXpacked</translation>
    </message>
    <message id="strlaNewVersion">
        <source>A new version is available. Downloading</source>
        <translation>Une nouvelle version est disponible. Téléchargement</translation>
    </message>
    <message id="TMyFontDialog.Caption">
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message id="TMyFontDialog.BtnB">
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message id="TMyFontDialog.BtnI">
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message id="TMyFontDialog.cbAutoFontSize">
        <source>Automatic font size</source>
        <translation>Taille de police automatique</translation>
    </message>
    <message id="TMyFontDialog.Labelsample">
        <source>AaBbYyZz Sample</source>
        <translation>AaBbYyZz Exemple</translation>
    </message>
    <message id="TMyFontDialog.BtnOK">
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message id="TMyFontDialog.BtnCancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="TfLyrics.laChordsCaption">
        <source>Chords:</source>
        <translation>Accords :</translation>
    </message>
    <message id="TfLyrics.ImageError">
        <source>Could not open image</source>
        <translation>Impossible d&apos;ouvrir l&apos;image</translation>
    </message>
    <message id="TfLyrics.Caption">
        <source>Karaoke</source>
        <translation>Karaoké</translation>
    </message>
    <message id="TfLyrics.cbShowSecond">
        <source>Show Secondary window</source>
        <translation>Montrer la 2e fenêtre</translation>
    </message>
    <message id="TfLyrics.cbFullScreen2">
        <source>Fullscreen</source>
        <translation>Plein écran</translation>
    </message>
    <message id="TfLyrics.grpEditWindow">
        <source>Edit  window:</source>
        <translation>Fenêtre à modifier :</translation>
    </message>
    <message id="TfLyrics.rbPrimary">
        <source>Primary</source>
        <translation>Première</translation>
    </message>
    <message id="TfLyrics.rbSecondary">
        <source>Secondary</source>
        <translation>Seconde</translation>
    </message>
    <message id="TfLyrics.cbShowChords">
        <source>Show Chords</source>
        <translation>Afficher les accords</translation>
    </message>
    <message id="TfLyrics.btnFont1">
        <source>Primary font</source>
        <translation>Police principale</translation>
    </message>
    <message id="TfLyrics.btnFont2">
        <source>Secondary font</source>
        <translation>Police secondaire</translation>
    </message>
    <message id="TfLyrics.pickForeground">
        <source>Foreground text color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message id="TfLyrics.pickBackground">
        <source>Background text color</source>
        <translation>Couleur de fond du texte</translation>
    </message>
    <message id="TfLyrics.pickPaintbox">
        <source>Window background color</source>
        <translation>Couleur de fond de la fenêtre</translation>
    </message>
    <message id="TfLyrics.cbBkgImage.None">
        <source>None (solid color)</source>
        <translation>Aucune (couleur unie)</translation>
    </message>
    <message id="TfLyrics.btnAddImage">
        <source>Add Image</source>
        <translation>Ajouter une image</translation>
    </message>
    <message id="TfLyrics.btnRemoveImg">
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message id="TfLyrics.laLyricsSync">
        <source>Sync Time Correction (sec)</source>
        <translation>Correction de synchronisation (s)</translation>
    </message>
    <message id="TfLyrics.spboxLyricsSync.Hint">
        <source>Value &gt; 0: text earlier</source>
        <translation>Valeur &gt; 0 : texte plus tôt</translation>
    </message>
    <message id="TfLyrics.cbFloating">
        <source>Floating Primary window</source>
        <translation>Fenêtre flottante</translation>
    </message>
    <message id="TfLyrics.cbShortChords">
        <source>Short Chords</source>
        <translation>Accords courts</translation>
    </message>
    <message id="TfLyrics.cbLyricsFade">
        <source>Fade text</source>
        <translation>Fondu du texte</translation>
    </message>
    <message id="Font_size">
        <source>Font size</source>
        <translation>Taille de police</translation>
    </message>
    <message id="TfLyrics.laChord.None">
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message id="TfLyrics.OpenDialog1">
        <source>Select background image</source>
        <translation>Choisir l&apos;image de fond</translation>
    </message>
    <message id="TfLyrics2.btnFullScreen.Hint">
        <source>Enter full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message id="TfLyrics2.btnExitFullScreen.Hint">
        <source>Exit full screen</source>
        <translation>Quitter le plein écran</translation>
    </message>
    <message id="TfLyrics2.Button1">
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message id="TfLyrics2.Button1.Hint">
        <source>Reset window position</source>
        <translation>Réinitialiser la position de la fenêtre</translation>
    </message>
    <message id="UnitPickFolder.Title">
        <source>Select Directory</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message id="UnitPickFolder.OK">
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message id="TfFilesFound.Caption">
        <source>Files found</source>
        <translation>Fichiers trouvés</translation>
    </message>
    <message id="TfFilesFound.laPhrase">
        <source>Enter search phrase (incl. wildcards)</source>
        <translation>Texte à chercher (avec jokers)</translation>
    </message>
    <message id="TfFilesFound.btnFindNow">
        <source>Search now</source>
        <translation>Chercher maintenant</translation>
    </message>
    <message id="TfFilesFound.btnOpenFile">
        <source>Open File</source>
        <translation>Ouvrir le fichier</translation>
    </message>
    <message id="TfFilesFound.btnAddToPlaylist">
        <source>Add checked to Playlist</source>
        <translation>Ajouter les cochés à la liste</translation>
    </message>
    <message id="TfFilesFound.btnAll">
        <source>[X] All</source>
        <translation>[X] Tous</translation>
    </message>
    <message id="TfFilesFound.btnClose">
        <source>Close (ESC)</source>
        <translation>Fermer (ESC)</translation>
    </message>
    <message id="TfFilesFound.strEmptySearch">
        <source>Search string cannot be empty</source>
        <translation>Le texte à chercher ne peut pas être vide</translation>
    </message>
    <message id="TfFilesFound.strNoTopFolder">
        <source>You must at first set the top folder</source>
        <translation>Vous devez d&apos;abord définir le dossier principal</translation>
    </message>
    <message id="TfFilesFound.strNothingFound">
        <source>Nothing found</source>
        <translation>Rien trouvé</translation>
    </message>
    <message id="TtabFilesFrame.laExplorer">
        <source>Explorer</source>
        <translation>Explorateur</translation>
    </message>
    <message id="TtabFilesFrame.btnFolder">
        <source>Folder ...</source>
        <translation>Dossier ...</translation>
    </message>
    <message id="TtabFilesFrame.btnFindFiles">
        <source>Search</source>
        <translation>Chercher</translation>
    </message>
    <message id="TtabFilesFrame.btnPathMore.Hint">
        <source>Folders further up the path</source>
        <translation>Dossiers plus haut dans le chemin</translation>
    </message>
    <message id="strInstanceLockUnusable">
        <source>The program cannot make sure that it runs only once: %s. This instance will exit.</source>
        <translation>Le programme ne peut pas s’assurer qu’il ne s’exécute qu’une seule fois : %s. Cette instance va se fermer.</translation>
    </message>
    <message id="TtabFilesFrame.btnAddChecked.Hint">
        <source>Add selected file(s) to Playlist</source>
        <translation>Ajouter les fichiers sélectionnés à la liste</translation>
    </message>
    <message id="TtabFilesFrame.gbPlaylist">
        <source>Playlist</source>
        <translation>Liste de lecture</translation>
    </message>
    <message id="TtabFilesFrame.edNewPList">
        <source>New playlist</source>
        <translation>Nouvelle liste</translation>
    </message>
    <message id="TtabFilesFrame.btnNewPlaylist">
        <source>New list</source>
        <translation>Nouvelle liste</translation>
    </message>
    <message id="TtabFilesFrame.btnDelPlaylist">
        <source>Delete list</source>
        <translation>Supprimer la liste</translation>
    </message>
    <message id="TtabFilesFrame.btnAcceptNew">
        <source>Accept</source>
        <translation>Accepter</translation>
    </message>
    <message id="TtabFilesFrame.btnCancelNew">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="TtabFilesFrame.btnSaveList">
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile">
        <source>Add File...</source>
        <translation>Ajouter un fichier...</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile.Hint">
        <source>Click here to open a file dialog to search</source>
        <translation>Cliquez ici pour ouvrir une fenêtre de recherche de fichiers</translation>
    </message>
    <message id="TtabFilesFrame.RemoveFile">
        <source>Remove File</source>
        <translation>Retirer le fichier</translation>
    </message>
    <message id="TtabFilesFrame.RemoveAll">
        <source>Remove All</source>
        <translation>Tout retirer</translation>
    </message>
    <message id="TtabFilesFrame.PlayFiles">
        <source>Play files</source>
        <translation>Lire les fichiers</translation>
    </message>
    <message id="TtabFilesFrame.PlayListFiles">
        <source>Play list</source>
        <translation>Lire la liste</translation>
    </message>
    <message id="TtabFilesFrame.cbPlayCheckedOnly">
        <source>Play checked only (in &quot;Explorer&quot;)</source>
        <translation>Lire uniquement les cochés (dans « Explorateur »)</translation>
    </message>
    <message id="TtabFilesFrame.laSearch">
        <source>Search</source>
        <translation>Chercher</translation>
    </message>
    <message id="TtabFilesFrame.btnClear">
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message id="TtabFilesFrame.strSelectFolder">
        <source>Select folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message id="TtabFilesFrame.strLeftOut">
        <source>%1 entries left out (missing or not playable files):</source>
        <translation>%1 entrées omises (fichiers manquants ou illisibles) :</translation>
    </message>
    <message id="TtabFilesFrame.strSaveFailed">
        <source>The playlist could not be saved as &quot;%s&quot;.</source>
        <translation>Impossible d&apos;enregistrer la liste sous « %s ».</translation>
    </message>
    <message id="TtabFilesFrame.strPlaylistChanged">
        <source>Playlist has changed. Save now?</source>
        <translation>La liste a changé. Enregistrer maintenant ?</translation>
    </message>
    <message id="TtabFilesFrame.strNameEmpty">
        <source>Name cannot be empty!</source>
        <translation>Le nom ne peut pas être vide !</translation>
    </message>
    <message id="TtabFilesFrame.strNameInvalid">
        <source>Invalid name!</source>
        <translation>Nom non valide !</translation>
    </message>
    <message id="TtabFilesFrame.strNameNotUnique">
        <source>Name must be unique!</source>
        <translation>Le nom doit être unique !</translation>
    </message>
    <message id="TtabFilesFrame.strDeleteList">
        <source>Are you sure you want to delete the list (and file)?</source>
        <translation>Voulez-vous vraiment supprimer la liste (et le fichier) ?</translation>
    </message>
    <message id="TtabFilesFrame.strRecycleFailed">
        <source>The playlist file could not be moved to the trash: %s</source>
        <translation>Impossible de mettre le fichier de la liste à la corbeille : %s</translation>
    </message>
    <message id="TtabFilesFrame.strAddFiles">
        <source>Add files to the playlist</source>
        <translation>Ajouter des fichiers à la liste</translation>
    </message>
    <message id="TtabFilesFrame.strBadFileName">
        <source>Bad file name: </source>
        <translation>Nom de fichier incorrect : </translation>
    </message>
    <message id="TtabFilesFrame.strAdding">
        <source>Adding %1 files</source>
        <translation>Ajout de %1 fichiers</translation>
    </message>
    <message id="TtabFilesFrame.strRemoveAll">
        <source>Are you sure you want to remove all?</source>
        <translation>Voulez-vous vraiment tout retirer ?</translation>
    </message>
    <message id="TtabFilesFrame.ColumnName">
        <source>File Name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message id="TtabFilesFrame.ColumnModifiedDate">
        <source>Date Modified</source>
        <translation>Date de modification</translation>
    </message>
    <message id="TtabFilesFrame.colFileName">
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message id="TtabFilesFrame.colLength">
        <source>Length</source>
        <translation>Durée</translation>
    </message>
    <message id="TtabFilesFrame.colDateTime">
        <source>Date Modified</source>
        <translation>Date de modification</translation>
    </message>
    <message id="TChnlEffectsForm.colCC">
        <source>CC#</source>
        <translation>CC#</translation>
    </message>
    <message id="TChnlEffectsForm.colName">
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message id="TChnlEffectsForm.colValue">
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message id="TChnlEffectsForm.laPITCH">
        <source>PITCH</source>
        <translation>HAUTEUR</translation>
    </message>
    <message id="TChnlEffectsForm.btnResetPitch">
        <source>Reset</source>
        <translation>Réinit.</translation>
    </message>
    <message id="TChnlEffectsForm.laVOLUME">
        <source>VOLUME</source>
        <translation>VOLUME</translation>
    </message>
    <message id="TChnlEffectsForm.btnClose">
        <source>Close (ESC)</source>
        <translation>Fermer (ESC)</translation>
    </message>
    <message id="idCaption">
        <source>Effects for MIDI channel</source>
        <translation>Effets du canal MIDI</translation>
    </message>
    <message id="TFrameEffects.laGain">
        <source>Pregain</source>
        <translation>Pré-gain</translation>
    </message>
    <message id="TFrameEffects.laThreshold">
        <source>Threshold</source>
        <translation>Seuil</translation>
    </message>
    <message id="TFrameEffects.laKnee">
        <source>Knee width</source>
        <translation>Coude</translation>
    </message>
    <message id="TFrameEffects.laRatio">
        <source>Ratio</source>
        <translation>Taux</translation>
    </message>
    <message id="TFrameEffects.laAttack">
        <source>Attack</source>
        <translation>Attaque</translation>
    </message>
    <message id="TFrameEffects.laRelease">
        <source>Release</source>
        <translation>Relâche</translation>
    </message>
    <message id="TFrameEffects.laLFO1Mix">
        <source>LFO1 Mix</source>
        <translation>Mix LFO1</translation>
    </message>
    <message id="TFrameEffects.laLFO1Fq">
        <source>LFO1 Freq</source>
        <translation>Fréq. LFO1</translation>
    </message>
    <message id="TFrameEffects.laLFO2Mix">
        <source>LFO2 Mix</source>
        <translation>Mix LFO2</translation>
    </message>
    <message id="TFrameEffects.laLFO2Fq">
        <source>LFO2 Freq</source>
        <translation>Fréq. LFO2</translation>
    </message>
    <message id="TFrameEffects.laRevMix">
        <source>Amount</source>
        <translation>Quantité</translation>
    </message>
    <message id="TFrameEffects.laBassLvl">
        <source>Bass level</source>
        <translation>Graves</translation>
    </message>
    <message id="TFrameEffects.laMidLvl">
        <source>Mid level</source>
        <translation>Médiums</translation>
    </message>
    <message id="TFrameEffects.laTrebleLvl">
        <source>Treble level</source>
        <translation>Aigus</translation>
    </message>
    <message id="TFrameEffects.rReverb">
        <source>Reverb</source>
        <translation>Réverbération</translation>
    </message>
    <message id="TFrameEffects.rChorus">
        <source>Chorus</source>
        <translation>Chorus</translation>
    </message>
    <message id="TFrameEffects.rCompressor">
        <source>Compressor</source>
        <translation>Compresseur</translation>
    </message>
    <message id="TFrameEffects.rEqualizer">
        <source>Equalizer</source>
        <translation>Égaliseur</translation>
    </message>
    <message id="TFrameEffects.cbEnabled">
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message id="TFrameEffects.gbReverbPresets">
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message id="TFrameEffects.rbSubtleRV">
        <source>Subtle</source>
        <translation>Subtil</translation>
    </message>
    <message id="TFrameEffects.rbDarkRV">
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message id="TFrameEffects.rbCupboardRV">
        <source>Cupboard</source>
        <translation>Placard</translation>
    </message>
    <message id="TFrameEffects.rbClubRV">
        <source>Club</source>
        <translation>Club</translation>
    </message>
    <message id="TFrameEffects.rbStadiumRV">
        <source>Stadium</source>
        <translation>Stade</translation>
    </message>
    <message id="TFrameEffects.laSavedPresets">
        <source>Saved Presets</source>
        <translation>Préréglages enregistrés</translation>
    </message>
    <message id="TFrameEffects.btnAddPreset.Hint">
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message id="TFrameEffects.btnDelPreset.Hint">
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message id="TFrameEffects.btnSaveAsDefault">
        <source>Save all effects as default</source>
        <translation>Enregistrer tous les effets par défaut</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.Hint">
        <source>Handle VST effects for the main output</source>
        <translation>Gérer les effets VST de la sortie principale</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.HintChannel">
        <source>Handle VST effects for the MIDI channel</source>
        <translation>Gérer les effets VST du canal MIDI</translation>
    </message>
    <message id="TFrameEffects.lbVSTPlugins.Hint">
        <source>Double-click to edit</source>
        <translation>Double-cliquer pour modifier</translation>
    </message>
    <message id="TFrameEffects.btnAddOne">
        <source>Add VST Effect</source>
        <translation>Ajouter un effet VST</translation>
    </message>
    <message id="TFrameEffects.btnRemove">
        <source>Remove effect</source>
        <translation>Supprimer l&apos;effet</translation>
    </message>
    <message id="TFrameEffects.btnEditVST">
        <source>Show/Hide Editor</source>
        <translation>Afficher/masquer l&apos;éditeur</translation>
    </message>
    <message id="TFrameEffects.strAddPreset">
        <source>Add %s preset</source>
        <translation>Ajouter un préréglage %s</translation>
    </message>
    <message id="TFrameEffects.strPresetName">
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message id="TFrameEffects.strNewPreset">
        <source>New preset</source>
        <translation>Nouveau préréglage</translation>
    </message>
    <message id="TFrameEffects.strBadPresetName">
        <source>&quot;%s&quot; cannot be a preset name. A name must not be empty, begin or end with a blank, begin with &quot;[&quot;, &quot;;&quot; or &quot;#&quot;, or hold &quot;=&quot; or a line break.</source>
        <translation>« %s » ne peut pas être un nom de préréglage. Un nom ne doit pas être vide, commencer ou finir par un espace, commencer par « [ », « ; » ou « # », ni contenir « = » ou un saut de ligne.</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects">
        <source>VST Effects (%d)</source>
        <translation>Effets VST (%d)</translation>
    </message>
    <message id="TfVSTPluginEditor.Caption">
        <source>VST Plugin Editor</source>
        <translation>Éditeur de plugin VST</translation>
    </message>
    <message id="TfVSTPluginEditor.Label1">
        <source>Program</source>
        <translation>Programme</translation>
    </message>
    <message id="TfVSTPluginEditor.cbEnabled">
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message id="TfVSTPluginEditor.btnClose.Hint">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="TfVSTPluginsForm.Caption">
        <source>VST Plugins</source>
        <translation>Plugins VST</translation>
    </message>
    <message id="TfVSTPluginsForm.laFolders">
        <source>VST plugin folders</source>
        <translation>Dossiers des plugins VST</translation>
    </message>
    <message id="TfVSTPluginsForm.laPlugins">
        <source>VST effects found</source>
        <translation>Effets VST trouvés</translation>
    </message>
    <message id="TfVSTPluginsForm.btnFolders">
        <source>Add VST folder</source>
        <translation>Ajouter dossier VST</translation>
    </message>
    <message id="TfVSTPluginsForm.btnScan">
        <source>Scan folder</source>
        <translation>Analyser le dossier</translation>
    </message>
    <message id="TfVSTPluginsForm.btnDropFolder">
        <source>Remove folder</source>
        <translation>Supprimer le dossier</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddOne">
        <source>Add single file</source>
        <translation>Ajouter un fichier</translation>
    </message>
    <message id="TfVSTPluginsForm.btnRemove">
        <source>Remove plugin</source>
        <translation>Supprimer le plugin</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddToBus">
        <source>Add to &quot;VST Effects&quot;</source>
        <translation>Ajouter à « Effets VST »</translation>
    </message>
    <message id="TfVSTPluginsForm.btnClose">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="TfVSTPluginsForm.strListed">
        <source>%d plugins listed</source>
        <translation>%d plugins répertoriés</translation>
    </message>
    <message id="TfVSTPluginsForm.str32Bit">
        <source>32 bit version</source>
        <translation>version 32 bits</translation>
    </message>
    <message id="TfVSTPluginsForm.strNoPlugin">
        <source>no VST plugin library</source>
        <translation>pas une bibliothèque de plugin VST</translation>
    </message>
    <message id="TfVSTPluginsForm.strInstrument">
        <source>VST instrument, not effect</source>
        <translation>instrument VST, pas un effet</translation>
    </message>
    <message id="TfVSTPluginsForm.strEffect">
        <source>VST effect, not instrument</source>
        <translation>effet VST, pas un instrument</translation>
    </message>
    <message id="TfVSTPluginsForm.strNotSuitable">
        <source>Not a suitable plugin: </source>
        <translation>Plugin non adapté : </translation>
    </message>
    <message id="TfVSTPluginsForm.strCouldNotOpen">
        <source>Could not open effect</source>
        <translation>Impossible d&apos;ouvrir l&apos;effet</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes.Hint">
        <source>The note strips of the MIDI channels, or the tags of the MP3 file</source>
        <translation>Les bandes de notes des canaux MIDI, ou les tags du fichier MP3</translation>
    </message>
    <message id="TMP3TagsForm.Caption">
        <source>MP3 Tags</source>
        <translation>Tags MP3</translation>
    </message>
    <message id="TMP3TagsForm.laVersion">
        <source>ID3 version:</source>
        <translation>Version ID3 :</translation>
    </message>
    <message id="TMP3TagsForm.laTitle">
        <source>Title:</source>
        <translation>Titre :</translation>
    </message>
    <message id="TMP3TagsForm.laArtist">
        <source>Artist:</source>
        <translation>Artiste :</translation>
    </message>
    <message id="TMP3TagsForm.laAlbum">
        <source>Album:</source>
        <translation>Album :</translation>
    </message>
    <message id="TMP3TagsForm.laEncoder">
        <source>Encoder:</source>
        <translation>Encodeur :</translation>
    </message>
    <message id="TMP3TagsForm.laLyrics">
        <source>Synchronised lyrics:</source>
        <translation>Paroles synchronisées :</translation>
    </message>
    <message id="TMP3TagsForm.btnClose">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="TfSVMainWin2.btnSavePlaylistAudio">
        <source>Save all files in selected Playlist:</source>
        <translation>Enregistrer tous les fichiers de la playlist choisie :</translation>
    </message>
    <message id="TfSVMainWin2.SelectOutputFolder">
        <source>Select output folder</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message id="TfSVMainWin2.btnMenuSF2.Hint">
        <source>Choose the default SoundFont from the list</source>
        <translation>Choisir le SoundFont par défaut dans la liste</translation>
    </message>
    <message id="strChangeSF2forAll">
        <source>Some channels use a SoundFont of their own. Use the new default SoundFont for all channels?</source>
        <translation>Certains canaux utilisent leur propre SoundFont. Utiliser le nouveau SoundFont par défaut pour tous les canaux ?</translation>
    </message>
    <message id="strCouldNotExtract">
        <source>Could not extract data. Reason: </source>
        <translation>Impossible d&apos;extraire les données. Raison : </translation>
    </message>
    <message id="IDS_44">
        <source> is not of correct format. Not decompressed.</source>
        <translation> n&apos;a pas un format correct. Non décompressé.</translation>
    </message>
    <message id="TfSF2_Presets.Caption">
        <source>SoundFont Presets</source>
        <translation>Presets SoundFont</translation>
    </message>
    <message id="TfSF2_Presets.Label1">
        <source>Select SoundFont Preset for MIDI:</source>
        <translation>Choisir le preset SoundFont pour le MIDI :</translation>
    </message>
    <message id="TfSF2_Presets.Label2">
        <source>Midi Channel:</source>
        <translation>Canal MIDI :</translation>
    </message>
    <message id="TfSF2_Presets.Label3">
        <source>Bank:</source>
        <translation>Banque :</translation>
    </message>
    <message id="TfSF2_Presets.btnOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="TfSF2_Presets.btnCancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="TPresetsTreeForm.colTime">
        <source>Bar:Beat:Tick</source>
        <translation>Mes:Temps:Tick</translation>
    </message>
    <message id="TPresetsTreeForm.colProgram">
        <source>MIDI Program</source>
        <translation>Programme</translation>
    </message>
    <message id="TPresetsTreeForm.colPreset">
        <source>SoundFont Preset</source>
        <translation>Preset SoundFont</translation>
    </message>
    <message id="TPresetsTreeForm.Caption">
        <source>Choose Preset (ESC=Close)</source>
        <translation>Choisir un preset (ÉCHAP=Fermer)</translation>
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
        <translation>Continuer</translation>
    </message>
    <message id="TFrameSFVXFiles.DownloadError">
        <source>Download error</source>
        <translation>Erreur de téléchargement</translation>
    </message>
    <message id="TFrameSFVXFiles.MustStop">
        <source>You must stop playback at first</source>
        <translation>Vous devez d&apos;abord arrêter la lecture</translation>
    </message>
    <message id="TFrameSFVXFiles.FileNotFound">
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message id="TFrameSFVXFiles.CouldNotInstall">
        <source>Could not install the new file</source>
        <translation>Impossible d&apos;installer le nouveau fichier</translation>
    </message>
    <message id="msgUninstall">
        <source>The SoundFont %s has been installed by Sonavell. Do you want to completely uninstall and delete all data?</source>
        <translation>Le SoundFont %s a été installé par Sonavell. Voulez-vous le désinstaller complètement et supprimer toutes les données ?</translation>
    </message>
    <message id="TFrameSFVXFiles.btnDownload">
        <source>Download and install</source>
        <translation>Télécharger et installer</translation>
    </message>
    <message id="TFrameSFVXFiles.btnCancel">
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message id="TFrameSFVXFiles.laWeb">
        <source>Visit this web site for more high quality SoundFonts:</source>
        <translation>Visitez ce site pour d&apos;autres SoundFonts de haute qualité :</translation>
    </message>
    <message id="TfSoundFonts.Caption">
        <source>Choose SoundFont (ESC=Close)</source>
        <translation>Choisir un SoundFont (ÉCHAP=Fermer)</translation>
    </message>
    <message id="TfSoundFonts.Open">
        <source>Open ...</source>
        <translation>Ouvrir ...</translation>
    </message>
    <message id="TfSVMainWin2.btnPlayLive.Hint">
        <source>Play Live from MIDI Input</source>
        <translation>Jouer en direct depuis l&apos;entrée MIDI</translation>
    </message>
    <message id="TfSVMainWin2.btnStopLive.Hint">
        <source>Stop live playback</source>
        <translation>Arrêter la lecture en direct</translation>
    </message>
    <message id="strNoMidiInPorts">
        <source>No MIDI input ports are available. At least one port is needed to play from: a virtual MIDI port can be installed. Its web page opens when you press OK.</source>
        <translation>Aucun port d&apos;entrée MIDI n&apos;est disponible. Il faut au moins un port depuis lequel jouer : un port MIDI virtuel peut être installé. Sa page web s&apos;ouvre quand vous appuyez sur OK.</translation>
    </message>
    <message id="IDS_31">
        <source>You need to select an input port</source>
        <translation>Vous devez choisir un port d&apos;entrée</translation>
    </message>
    <message id="strLiveStartError">
        <source>The MIDI input port &quot;%s&quot; could not be opened.</source>
        <translation>Le port d&apos;entrée MIDI « %s » n&apos;a pas pu être ouvert.</translation>
    </message>
    <message id="TfSVMainWin2.PresetNotFound">
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
    <message id="strLiveEnded">
        <source>Live playback has ended: %s</source>
        <translation>La lecture en direct est terminée : %s</translation>
    </message>
    <message id="TfSVMainWin2.btnManageSFs">
        <source>Manage SoundFonts</source>
        <translation>Gérer les SoundFonts</translation>
    </message>
    <message id="strFileIsInUse">
        <source>File is in use and cannot be reinstalled now.</source>
        <translation>Le fichier est utilisé et ne peut pas être réinstallé maintenant.</translation>
    </message>
    <message id="strExtExists">
        <source>The extracted file exists. Overwrite?</source>
        <translation>Le fichier extrait existe. Écraser ?</translation>
    </message>
    <message id="strSTDSf2">
        <source>Alternative Default GM SoundFont:</source>
        <translation>SoundFont GM par défaut alternatif :</translation>
    </message>
    <message id="TfRemoveSF2.Caption">
        <source>Remove SoundFont from list</source>
        <translation>Retirer le SoundFont de la liste</translation>
    </message>
    <message id="TfRemoveSF2.lbSoundFonts.Hint">
        <source>Double-click to set as default</source>
        <translation>Double-clic pour définir par défaut</translation>
    </message>
    <message id="TfRemoveSF2.btnRemove">
        <source>Remove from list</source>
        <translation>Retirer de la liste</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall">
        <source>Reinstall</source>
        <translation>Réinstaller</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall.Hint">
        <source>Extract and install</source>
        <translation>Extraire et installer</translation>
    </message>
    <message id="TfRemoveSF2.btnUninstall">
        <source>Uninstall</source>
        <translation>Désinstaller</translation>
    </message>
    <message id="TfRemoveSF2.btnAll">
        <source>(Un)Select All</source>
        <translation>Tout (dé)sélectionner</translation>
    </message>
    <message id="TfRemoveSF2.btnClose">
        <source>Close (ESC)</source>
        <translation>Fermer (ESC)</translation>
    </message>
    <message id="TfRemoveSF2.gbSTDSF2.Hint">
        <source>Must be a complete GM SoundFont</source>
        <translation>Doit être un SoundFont GM complet</translation>
    </message>
    <message id="TfRemoveSF2.btnStandard">
        <source>Use selected</source>
        <translation>Utiliser la sélection</translation>
    </message>
    <message id="TfRemoveSF2.laStandard">
        <source>Set the selected SoundFont to an alternative default GM (to look for missing Presets)</source>
        <translation>Définir le SoundFont sélectionné comme GM par défaut alternatif (pour chercher les presets manquants)</translation>
    </message>
    <message id="TfRemoveSF2.Wait">
        <source>Wait...</source>
        <translation>Patientez...</translation>
    </message>
    <message id="TfRemoveSF2.NoUninstallDefault">
        <source>You cannot uninstall the Default SoundFont</source>
        <translation>Impossible de désinstaller le SoundFont par défaut</translation>
    </message>
    <message id="strNotGMFile">
        <source>File is not GM type</source>
        <translation>Le fichier n&apos;est pas de type GM</translation>
    </message>
    <message id="TTrackControlFrame1.btnChnl.Hint">
        <source>Toggle track size</source>
        <translation>Changer la taille de la piste</translation>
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
        <translation>Muet</translation>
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
        <translation>Piano roll des canaux MIDI</translation>
    </message>
    <message id="TfTrackNotes.btnPlayAll">
        <source>Enable All</source>
        <translation>Tout activer</translation>
    </message>
    <message id="TfTrackNotes.btnPlay.Hint">
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message id="TfTrackNotes.btnStop.Hint">
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message id="TfTrackNotes.cbMinimizeAll">
        <source>Minimize All</source>
        <translation>Tout réduire</translation>
    </message>
    <message id="TfTrackNotes.laHorizontal">
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message id="TfTrackNotes.VertScrollBoxTracks.Hint">
        <source>Scroll through tracks</source>
        <translation>Faire défiler les pistes</translation>
    </message>
    <message id="strSongOpenError">
        <source>Could not open &quot;%1&quot;: %2</source>
        <translation>Impossible d&apos;ouvrir &quot;%1&quot; : %2</translation>
    </message>
    <message id="SettingsStore.strNotSaved">
        <source>Your settings are not saved while this is so; the file is left as it is.</source>
        <translation>Tant que c&apos;est le cas, vos réglages ne sont pas enregistrés ; le fichier reste tel quel.</translation>
    </message>
    <message id="SettingsStore.strFolder">
        <source>The settings folder &quot;%1&quot; cannot be used: %2</source>
        <translation>Le dossier des réglages &quot;%1&quot; est inutilisable : %2</translation>
    </message>
    <message id="SettingsStore.strUnreadable">
        <source>The settings file &quot;%1&quot; could not be read: %2</source>
        <translation>Impossible de lire le fichier des réglages &quot;%1&quot; : %2</translation>
    </message>
    <message id="strCannotWriteFile">
        <source>Cannot write to file %s.</source>
        <translation>Impossible d&apos;écrire dans le fichier %s.</translation>
    </message>
    <message id="strWriteStopped">
        <source>Writing was stopped before the end of the song: &quot;%1&quot; holds only its first %2.</source>
        <translation>L&apos;écriture a été arrêtée avant la fin du morceau : &quot;%1&quot; ne contient que son début (%2).</translation>
    </message>
    <message id="strWriteStoppedFiles">
        <source>Writing was stopped before the end of the song: these files hold only its first %1:</source>
        <translation>L&apos;écriture a été arrêtée avant la fin du morceau : ces fichiers ne contiennent que son début (%1) :</translation>
    </message>
    <message id="strSongsNotWritten">
        <source>These songs of the playlist could not be opened and were not written:</source>
        <translation>Ces morceaux de la playlist n&apos;ont pas pu être ouverts et n&apos;ont pas été écrits :</translation>
    </message>
    <message id="strDocumentMissing">
        <source>The document &quot;%s&quot; is not installed.</source>
        <translation>Le document &quot;%s&quot; n&apos;est pas installé.</translation>
    </message>
    <message id="strDocumentNoViewer">
        <source>No program was found to show this document. You can open it yourself: %s</source>
        <translation>Aucun programme n&apos;a été trouvé pour afficher ce document. Vous pouvez l&apos;ouvrir vous-même : %s</translation>
    </message>
    <message id="TfInfo.CaptionError">
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message id="TfInfo.CaptionQuestion">
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX.Offline">
        <source>Packed SoundFonts are installed from the maker&apos;s web site, which cannot be reached (no connection, or this build names no site)</source>
        <translation>Les SoundFonts compressés s&apos;installent depuis le site web de l&apos;éditeur, qui est injoignable (pas de connexion, ou cette version n&apos;indique aucun site)</translation>
    </message>
    <message id="strFinalizingWait">
        <source>Finalizing.... Wait</source>
        <translation>Finalisation.... Patientez</translation>
    </message>
    <message id="strMode">
        <source>Mode: %s</source>
        <translation>Mode : %s</translation>
    </message>
    <message id="strlaDownloading">
        <source>Downloading ... </source>
        <translation>Téléchargement ... </translation>
    </message>
    <message id="strlaFinalizing">
        <source>Finalizing ... </source>
        <translation>Finalisation ... </translation>
    </message>
    <message id="TtabFilesFrame.strPlaying">
        <source>Playing ...</source>
        <translation>Lecture en cours ...</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffersOffline">
        <source>No packed SoundFonts can be offered: the maker&apos;s site cannot be reached (no connection, or this build names no site).</source>
        <translation>Aucun SoundFont compressé ne peut être proposé : le site de l&apos;éditeur est injoignable (pas de connexion, ou cette version n&apos;indique aucun site).</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffers">
        <source>No packed SoundFonts are offered: this build names no site to download them from.</source>
        <translation>Aucun SoundFont compressé n&apos;est proposé : cette version n&apos;indique aucun site d&apos;où les télécharger.</translation>
    </message>
    <message id="strSamplesNotLoaded">
        <source>%1 samples of &quot;%2&quot; were not loaded: their audio would take more than the %3 MB of memory that this SoundFont may use.</source>
        <translation>%1 échantillons de &quot;%2&quot; n&apos;ont pas été chargés : leur audio occuperait plus que les %3 Mo de mémoire que ce SoundFont peut utiliser.</translation>
    </message>
    <message id="strSamplesBeingExpanded">
        <source>Audio samples are being expanded from a ViXpacked SoundFont. Please try again when that is done.</source>
        <translation>Les échantillons audio d&apos;un SoundFont ViXpacked sont en cours de décompression. Veuillez réessayer une fois terminé.</translation>
    </message>
    <message id="strSFVXBeingDownloaded">
        <source>A ViXpacked SoundFont is being downloaded. Please try again when the download is done.</source>
        <translation>Un SoundFont ViXpacked est en cours de téléchargement. Veuillez réessayer une fois le téléchargement terminé.</translation>
    </message>
    <message id="strInstanceLockIsLink">
        <source>the lock file &quot;%s&quot; is a link, not a file</source>
        <translation>le fichier de verrou &quot;%s&quot; est un lien, pas un fichier</translation>
    </message>
    <message id="strInstanceLockIsFolder">
        <source>the lock file &quot;%s&quot; is a folder, not a file</source>
        <translation>le fichier de verrou &quot;%s&quot; est un dossier, pas un fichier</translation>
    </message>
    <message id="strInstanceLockIsNoFile">
        <source>the lock file &quot;%s&quot; is not a plain file</source>
        <translation>le fichier de verrou &quot;%s&quot; n’est pas un fichier ordinaire</translation>
    </message>
</context>
</TS>
