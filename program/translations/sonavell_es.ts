<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name></name>
    <message id="TfAbout.Caption">
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message id="TfAbout.btnVersion">
        <source>New version available?</source>
        <translation>¿Hay una nueva versión?</translation>
    </message>
    <message id="TfAbout.btnVersion.Hint">
        <source>Check for a new version</source>
        <translation>Buscar una nueva versión</translation>
    </message>
    <message id="TfAbout.btnSVLNews">
        <source>See version history</source>
        <translation>Ver el historial de versiones</translation>
    </message>
    <message id="TfAbout.btnCLose">
        <source>Close (ESC)</source>
        <translation>Cerrar (ESC)</translation>
    </message>
    <message id="TfSVMainWin2.laVBR">
        <source>VBR Quality preset:</source>
        <translation>Calidad VBR:</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Low">
        <source>Low</source>
        <translation>Baja</translation>
    </message>
    <message id="TfSVMainWin2.cbVBRQuality.Normal">
        <source>Normal</source>
        <translation>Normal</translation>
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
        <translation>Muy alta</translation>
    </message>
    <message id="TfSVMainWin2.cbNotVBR">
        <source>Not VBR but Bitrate:</source>
        <translation>No VBR sino tasa de bits:</translation>
    </message>
    <message id="TfSVMainWin2.rbInMidiFolder">
        <source>The same folders as the source file (source name -&gt; file name)</source>
        <translation>Carpetas del archivo de origen (nombre de origen -&gt; nombre)</translation>
    </message>
    <message id="TfSVMainWin2.rbInFolder">
        <source>In the folder:</source>
        <translation>En la carpeta:</translation>
    </message>
    <message id="TfSVMainWin2.btnFolder">
        <source>Choose folder and file name</source>
        <translation>Elegir carpeta y nombre</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveChannels">
        <source>Save audio for each MIDI channel separately</source>
        <translation>Guardar el audio de cada canal MIDI por separado</translation>
    </message>
    <message id="TfSVMainWin2.cbMaximize">
        <source>Maximize volume level</source>
        <translation>Maximizar el nivel de volumen</translation>
    </message>
    <message id="TfSVMainWin2.laMaxLevel">
        <source> dB level (0 = max)</source>
        <translation> nivel dB (0 = máx.)</translation>
    </message>
    <message id="TfSVMainWin2.cbSaveLyrics">
        <source>Save file with Karaoke lyrics</source>
        <translation>Guardar el archivo con las letras de karaoke</translation>
    </message>
    <message id="TfSVMainWin2.gbSaveIn">
        <source>Save In</source>
        <translation>Guardar en</translation>
    </message>
    <message id="TfSVMainWin2.btnNewPlay">
        <source>Save current file only</source>
        <translation>Guardar solo el archivo actual</translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness">
        <source>Loudness</source>
        <translation>Sonoridad</translation>
    </message>
    <message id="TChnlCtrlFrame.cbLoudness.Hint">
        <source>&quot;Loudness&quot; acts as a smoothing function for sound peaks</source>
        <translation>&quot;Sonoridad&quot; suaviza los picos del sonido</translation>
    </message>
    <message id="TChnlCtrlFrame.btnFX">
        <source>Effects</source>
        <translation>Efectos</translation>
    </message>
    <message id="TframeOptions.SystemDefault">
        <source>System default</source>
        <translation>Predeterminado del sistema</translation>
    </message>
    <message id="TframeOptions.NullEndpoint">
        <source>Null output (no sound)</source>
        <translation>Salida nula (sin sonido)</translation>
    </message>
    <message id="TExceptionForm.Caption">
        <source>%s - application error</source>
        <translation>%s - error de la aplicación</translation>
    </message>
    <message id="TExceptionForm.Label1">
        <source>There was an error during the execution of this program. Please send this report for analysis.</source>
        <translation>Se produjo un error durante la ejecución del programa. Envíe este informe para su análisis.</translation>
    </message>
    <message id="TExceptionForm.btnSend">
        <source>Send report</source>
        <translation>Enviar informe</translation>
    </message>
    <message id="TExceptionForm.NotWritten">
        <source>The report could not be written in %s</source>
        <translation>No se pudo escribir el informe en %s</translation>
    </message>
    <message id="TExceptionForm.Thanks">
        <source>Thanks for your cooperation!</source>
        <translation>¡Gracias por su colaboración!</translation>
    </message>
    <message id="TExceptionForm.NotSent">
        <source>The report could not be sent. It is kept in %s</source>
        <translation>No se pudo enviar el informe. Se guarda en %s</translation>
    </message>
    <message id="TfInfo.Caption">
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message id="TfInfo.btnOK">
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message id="TfInfo.btnYes">
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message id="TfInfo.btnNo">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="TfInfo.btnCancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="strlaItalian">
        <source>Italian</source>
        <translation>Italiano</translation>
    </message>
    <message id="strlaSpanish">
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message id="strlaGerman">
        <source>German</source>
        <translation>Alemán</translation>
    </message>
    <message id="laFrench">
        <source>French</source>
        <translation>Francés</translation>
    </message>
    <message id="strlaEnglish">
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message id="TfSVMainWin2.btnOptions1">
        <source>1 Options</source>
        <translation>1 Opciones</translation>
    </message>
    <message id="TfSVMainWin2.btnPlaylist">
        <source>2 Files and Playlists</source>
        <translation>2 Archivos y listas</translation>
    </message>
    <message id="TfSVMainWin2.btnChnlCtrl">
        <source>3 MIDI Channels</source>
        <translation>3 Canales MIDI</translation>
    </message>
    <message id="TfSVMainWin2.btnEffects">
        <source>4 Main Effects</source>
        <translation>4 Efectos principales</translation>
    </message>
    <message id="TfSVMainWin2.btnAudioFile">
        <source>5 Create audio file</source>
        <translation>5 Crear archivo de audio</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX">
        <source>6 Install SFVX file</source>
        <translation>6 Instalar archivo SFVX</translation>
    </message>
    <message id="TfSVMainWin2.btnLyrics">
        <source>7 Lyrics</source>
        <translation>7 Letras</translation>
    </message>
    <message id="TfSVMainWin2.btnTracksList">
        <source>Tracks &amp;&amp; Notes</source>
        <translation>Pistas &amp;&amp; notas</translation>
    </message>
    <message id="TfSVMainWin2.btnExit">
        <source>EXIT</source>
        <translation>SALIR</translation>
    </message>
    <message id="TfSVMainWin2.btnChooseSF2.Hint">
        <source>Choose the default SoundFont</source>
        <translation>Elegir el SoundFont predeterminado</translation>
    </message>
    <message id="TfSVMainWin2.laDefaultSoundFont">
        <source>SoundFont:</source>
        <translation>SoundFont:</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMidi">
        <source>Open MIDI, Arrangement or MP3</source>
        <translation>Abrir MIDI, arreglo o MP3</translation>
    </message>
    <message id="TfSVMainWin2.btnOpenMP3">
        <source>Open MP3 File</source>
        <translation>Abrir archivo MP3</translation>
    </message>
    <message id="TfSVMainWin2.btnPlay">
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message id="TfSVMainWin2.btnStop">
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message id="TfSVMainWin2.btnPause.Hint">
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message id="TfSVMainWin2.btnFastBack.Hint">
        <source>Rewind - Keep CTRL down to go to start of song</source>
        <translation>Retroceder - mantenga CTRL pulsado para ir al inicio de la canción</translation>
    </message>
    <message id="TfSVMainWin2.btnFastForw.Hint">
        <source>Fast forward - keep CTRL down to jump 10 bars</source>
        <translation>Avance rápido - mantenga CTRL pulsado para saltar 10 compases</translation>
    </message>
    <message id="TfSVMainWin2.btnBackToStart.Hint">
        <source>Previous song</source>
        <translation>Canción anterior</translation>
    </message>
    <message id="TfSVMainWin2.btnNextSong.Hint">
        <source>Next song</source>
        <translation>Canción siguiente</translation>
    </message>
    <message id="IDS_33">
        <source> [Arr Changed]</source>
        <translation> [Arreglo modificado]</translation>
    </message>
    <message id="TfSVMainWin2.SaveMidiDialog">
        <source>Save MIDI file (without Arrangement)</source>
        <translation>Guardar archivo MIDI (sin arreglo)</translation>
    </message>
    <message id="TfSVMainWin2.SaveArr.Hint">
        <source>Save Arrangement (*.svl)</source>
        <translation>Guardar arreglo (*.svl)</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveArr">
        <source>Save Arr</source>
        <translation>Guardar arr.</translation>
    </message>
    <message id="TfSVMainWin2.SaveArrAs.Hint">
        <source>Save Arr As...</source>
        <translation>Guardar como...</translation>
    </message>
    <message id="TfSVMainWin2.btnSaveMidi">
        <source>Save MIDI file</source>
        <translation>Guardar MIDI</translation>
    </message>
    <message id="TfSVMainWin2.UnmuteAll.Hint">
        <source>Enable all MIDI channels (except 4 if always muted) </source>
        <translation>Activar todos los canales MIDI (excepto el 4 si está siempre silenciado) </translation>
    </message>
    <message id="strlaNormalScreen">
        <source>Normal Screen</source>
        <extracomment>The full-screen button while the window is in full screen</extracomment>
        <translation>Pantalla normal</translation>
    </message>
    <message id="IDS_1">
        <source>Choose Default SoundFont</source>
        <translation>Elegir el SoundFont predeterminado</translation>
    </message>
    <message id="IDS_2">
        <source>Choose SoundFont for channel</source>
        <translation>Elegir el SoundFont del canal</translation>
    </message>
    <message id="IDS_3">
        <source>File already in use</source>
        <translation>Archivo ya en uso</translation>
    </message>
    <message id="IDS_5">
        <source>ViXpacked SoundFont already installed</source>
        <translation>SoundFont ViXpacked ya instalado</translation>
    </message>
    <message id="strlaNeedOneSF2">
        <source>You need to define at least one SoundFont at first!</source>
        <translation>¡Primero debe definir al menos un SoundFont!</translation>
    </message>
    <message id="strSongReadError">
        <source>Could not read &quot;%s&quot;: it is no MIDI file or arrangement.</source>
        <translation>No se pudo leer &quot;%s&quot;: no es un archivo MIDI ni un arreglo.</translation>
    </message>
    <message id="strMP3DecodeError">
        <source>Could not decode &quot;%s&quot;.</source>
        <translation>No se pudo decodificar &quot;%s&quot;.</translation>
    </message>
    <message id="TframeOptions.MoveFiles">
        <source>All SFVX files will now be moved to the new folder</source>
        <translation>Todos los archivos SFVX se moverán ahora a la nueva carpeta</translation>
    </message>
    <message id="TframeOptions.MoveFailed">
        <source>Could not move all files</source>
        <translation>No se pudieron mover todos los archivos</translation>
    </message>
    <message id="strSynthError">
        <source>Could not start the synth - unknown reason. Please try again</source>
        <translation>No se pudo iniciar el sintetizador - motivo desconocido. Inténtelo de nuevo</translation>
    </message>
    <message id="strlaWritingFile">
        <source>Writing file &quot;%s&quot;</source>
        <translation>Escribiendo el archivo &quot;%s&quot;</translation>
    </message>
    <message id="strlaPleaseWait">
        <source> - please wait ...</source>
        <translation> - espere por favor ...</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness">
        <source>Loudness</source>
        <translation>Sonoridad</translation>
    </message>
    <message id="TfSVMainWin2.cbLoudness.Hint">
        <source>&quot;Loudness&quot; acts as a smoothing function for sound peaks</source>
        <translation>&quot;Sonoridad&quot; suaviza los picos del sonido</translation>
    </message>
    <message id="TfSVMainWin2.btnPan0.Hint">
        <source>Press to reset</source>
        <translation>Pulse para restablecer</translation>
    </message>
    <message id="TfSVMainWin2.btnPitchReset">
        <source>Reset</source>
        <translation>Restab.</translation>
    </message>
    <message id="TfSVMainWin2.laPitchCaption">
        <source>Transpose</source>
        <translation>Transposición</translation>
    </message>
    <message id="TfSVMainWin2.laTempoCaption">
        <source>Tempo factor</source>
        <translation>Factor de tempo</translation>
    </message>
    <message id="TfSVMainWin2.btnFullScreen">
        <source>Full Screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message id="TfSVMainWin2.btnAbout">
        <source>About Sonavell64</source>
        <translation>Acerca de Sonavell64</translation>
    </message>
    <message id="TfSVMainWin2.btnHelp.Hint">
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message id="TframeOptions.gbMIDIIn">
        <source>Live playback (MIDI In)</source>
        <translation>Reproducción en directo (entrada MIDI)</translation>
    </message>
    <message id="TframeOptions.cbWASAP1">
        <source>Use WASAPI audio output</source>
        <translation>Usar la salida de audio WASAPI</translation>
    </message>
    <message id="TframeOptions.Label2">
        <source>Select MIDI input port</source>
        <translation>Elegir el puerto de entrada MIDI</translation>
    </message>
    <message id="TframeOptions.cbMidiInChnl1">
        <source>Use MIDI channel 1 only</source>
        <translation>Usar solo el canal MIDI 1</translation>
    </message>
    <message id="TframeOptions.cbTrayIcon">
        <source>Minimize to the notification area</source>
        <translation>Minimizar en el área de notificación</translation>
    </message>
    <message id="TframeOptions.cbStartAtLoad">
        <source>Start Live playback at program start-up</source>
        <translation>Iniciar en directo al arrancar el programa</translation>
    </message>
    <message id="TframeOptions.gbChannelOptions">
        <source>Channel Options</source>
        <translation>Opciones de canal</translation>
    </message>
    <message id="TframeOptions.btnPlayAll">
        <source>Unmute all channels</source>
        <translation>Activar todos los canales</translation>
    </message>
    <message id="TframeOptions.cbCC91Reverb">
        <source>Allow MIDI CC#91 to set Reverb</source>
        <translation>Permitir que MIDI CC#91 ajuste la reverberación</translation>
    </message>
    <message id="TframeOptions.cbCC93Chorus">
        <source>Allow MIDI CC#93 to set Chorus</source>
        <translation>Permitir que MIDI CC#93 ajuste el chorus</translation>
    </message>
    <message id="TframeOptions.cbChnl4Muted">
        <source>Keep MIDI Channel 4 muted</source>
        <translation>Mantener silenciado el canal MIDI 4</translation>
    </message>
    <message id="TframeOptions.gbMIDIPlayback">
        <source>MIDI/MP3 Playback</source>
        <translation>Reproducción MIDI/MP3</translation>
    </message>
    <message id="TframeOptions.cbSkipSilenceStart">
        <source>Skip initial silence (also when creating an audio file)</source>
        <translation>Saltar el silencio inicial (también en audio)</translation>
    </message>
    <message id="TframeOptions.Label1">
        <source>Fade in (sec)</source>
        <translation>Fundido de entrada (seg)</translation>
    </message>
    <message id="TframeOptions.Label3">
        <source>Fade out (sec)</source>
        <translation>Fundido de salida (seg)</translation>
    </message>
    <message id="TframeOptions.cbAutoPlay">
        <source>Always play file after opened</source>
        <translation>Reproducir siempre el archivo al abrirlo</translation>
    </message>
    <message id="TframeOptions.cbRepeatAll">
        <source>When playing a Playlist or Explorer list: repeat all  files</source>
        <translation>Lista o explorador: repetir todos los archivos</translation>
    </message>
    <message id="TframeOptions.gbStdOutPort">
        <source>Select standard audio out port</source>
        <translation>Elegir el puerto de salida de audio estándar</translation>
    </message>
    <message id="TframeOptions.btnTestPlayback">
        <source>Test</source>
        <translation>Probar</translation>
    </message>
    <message id="TframeOptions.gbSFVXFolder">
        <source>Select folder for SFVX data</source>
        <translation>Elegir la carpeta para los datos SFVX</translation>
    </message>
    <message id="TframeOptions.btnSelectFolder">
        <source>Select</source>
        <translation>Elegir</translation>
    </message>
    <message id="strlaNoAudioDevice">
        <source>There are no audio devices on this computer! Nothing to do.</source>
        <translation>¡No hay dispositivos de audio en este equipo! Nada que hacer.</translation>
    </message>
    <message id="TframeOptions.Done">
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message id="strlaNewVersionFound">
        <source>A new version (%s) of the software is available and can be installed when you exit the program</source>
        <translation>Hay una nueva versión (%s) del programa que se puede instalar al salir</translation>
    </message>
    <message id="strlnNothingFound">
        <source>Nothing right now! Come back later</source>
        <translation>¡Nada por ahora! Vuelva más tarde</translation>
    </message>
    <message id="strlaProceed">
        <source>. Proceed?</source>
        <translation>. ¿Continuar?</translation>
    </message>
    <message id="strARRChangedSave">
        <source>The Arrangement has changed and can be saved in an Arrangement file with MIDI data. Save now?</source>
        <translation>El arreglo ha cambiado y se puede guardar en un archivo de arreglo con los datos MIDI. ¿Guardar ahora?</translation>
    </message>
    <message id="noFileLoadedYet">
        <source>No file loaded yet</source>
        <translation>Ningún archivo cargado</translation>
    </message>
    <message id="TfSaveMidi.Caption">
        <source>Save MIDI file</source>
        <translation>Guardar archivo MIDI</translation>
    </message>
    <message id="TfSaveMidi.Label1">
        <source>You have changed items that can be saved in the MIDI file. Choose what you want to do with these.</source>
        <translation>Ha cambiado elementos que se pueden guardar en el archivo MIDI. Elija qué hacer con ellos.</translation>
    </message>
    <message id="TfSaveMidi.cbTranspose">
        <source>Transpose notes?</source>
        <translation>¿Transponer las notas?</translation>
    </message>
    <message id="TfSaveMidi.cbVolume">
        <source>Save changes to CC 7 Volume?</source>
        <translation>¿Guardar los cambios del volumen CC 7?</translation>
    </message>
    <message id="TfSaveMidi.cbPan">
        <source>Save changes to CC 10 Pan</source>
        <translation>Guardar los cambios del panorama CC 10</translation>
    </message>
    <message id="TfSaveMidi.cbProgram">
        <source>Save changes to MIDI Programs?</source>
        <translation>¿Guardar los cambios de los programas MIDI?</translation>
    </message>
    <message id="TfSaveMidi.btnYes">
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message id="TfSaveMidi.btnNo">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="TfSaveMidi.btnCancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="TfSaveMidi.btnYesToAll">
        <source>Yes to All</source>
        <translation>Sí a todo</translation>
    </message>
    <message id="TVersionCheck.NotVerified">
        <source>The update package could not be verified and was deleted.</source>
        <translation>No se pudo verificar el paquete de actualización y se ha eliminado.</translation>
    </message>
    <message id="TVersionCheck.NotDownloaded">
        <source>Update file was not downloaded!</source>
        <translation>¡No se descargó el archivo de actualización!</translation>
    </message>
    <message id="TVersionCheck.Downloaded">
        <source>Downloaded </source>
        <translation>Descargado </translation>
    </message>
    <message id="TfSVMainWin2.btnCancelWriting">
        <source>Cancel writing files</source>
        <translation>Cancelar la escritura de archivos</translation>
    </message>
    <message id="strlaExpanding">
        <source>Expanding audio samples from ViXpacked SoundFont</source>
        <translation>Expandiendo las muestras de audio del SoundFont ViXpacked</translation>
    </message>
    <message id="strlaNewVersion">
        <source>A new version is available. Downloading</source>
        <translation>Hay una nueva versión disponible. Descargando</translation>
    </message>
    <message id="TMyFontDialog.Caption">
        <source>Font</source>
        <translation>Fuente</translation>
    </message>
    <message id="TMyFontDialog.BtnB">
        <source>Bold</source>
        <translation>Negrita</translation>
    </message>
    <message id="TMyFontDialog.BtnI">
        <source>Italic</source>
        <translation>Cursiva</translation>
    </message>
    <message id="TMyFontDialog.cbAutoFontSize">
        <source>Automatic font size</source>
        <translation>Tamaño de fuente automático</translation>
    </message>
    <message id="TMyFontDialog.Labelsample">
        <source>AaBbYyZz Sample</source>
        <translation>AaBbYyZz Ejemplo</translation>
    </message>
    <message id="TMyFontDialog.BtnOK">
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message id="TMyFontDialog.BtnCancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="TfLyrics.laChordsCaption">
        <source>Chords:</source>
        <translation>Acordes:</translation>
    </message>
    <message id="TfLyrics.ImageError">
        <source>Could not open image</source>
        <translation>No se pudo abrir la imagen</translation>
    </message>
    <message id="TfLyrics.Caption">
        <source>Karaoke</source>
        <translation>Karaoke</translation>
    </message>
    <message id="TfLyrics.cbShowSecond">
        <source>Show Secondary window</source>
        <translation>Mostrar 2.ª ventana</translation>
    </message>
    <message id="TfLyrics.cbFullScreen2">
        <source>Fullscreen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message id="TfLyrics.grpEditWindow">
        <source>Edit  window:</source>
        <translation>Ventana a editar:</translation>
    </message>
    <message id="TfLyrics.rbPrimary">
        <source>Primary</source>
        <translation>Primera</translation>
    </message>
    <message id="TfLyrics.rbSecondary">
        <source>Secondary</source>
        <translation>Segunda</translation>
    </message>
    <message id="TfLyrics.cbShowChords">
        <source>Show Chords</source>
        <translation>Mostrar acordes</translation>
    </message>
    <message id="TfLyrics.btnFont1">
        <source>Primary font</source>
        <translation>Fuente principal</translation>
    </message>
    <message id="TfLyrics.btnFont2">
        <source>Secondary font</source>
        <translation>Fuente secundaria</translation>
    </message>
    <message id="TfLyrics.pickForeground">
        <source>Foreground text color</source>
        <translation>Color del texto</translation>
    </message>
    <message id="TfLyrics.pickBackground">
        <source>Background text color</source>
        <translation>Color de fondo del texto</translation>
    </message>
    <message id="TfLyrics.pickPaintbox">
        <source>Window background color</source>
        <translation>Color de fondo de la ventana</translation>
    </message>
    <message id="TfLyrics.cbBkgImage.None">
        <source>None (solid color)</source>
        <translation>Ninguna (color sólido)</translation>
    </message>
    <message id="TfLyrics.btnAddImage">
        <source>Add Image</source>
        <translation>Añadir imagen</translation>
    </message>
    <message id="TfLyrics.btnRemoveImg">
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message id="TfLyrics.laLyricsSync">
        <source>Sync Time Correction (sec)</source>
        <translation>Corrección de sincronía (seg)</translation>
    </message>
    <message id="TfLyrics.spboxLyricsSync.Hint">
        <source>Value &gt; 0: text earlier</source>
        <translation>Valor &gt; 0: texto antes</translation>
    </message>
    <message id="TfLyrics.cbFloating">
        <source>Floating Primary window</source>
        <translation>Ventana flotante</translation>
    </message>
    <message id="TfLyrics.cbShortChords">
        <source>Short Chords</source>
        <translation>Acordes cortos</translation>
    </message>
    <message id="TfLyrics.cbLyricsFade">
        <source>Fade text</source>
        <translation>Desvanecer el texto</translation>
    </message>
    <message id="Font_size">
        <source>Font size</source>
        <translation>Tamaño de fuente</translation>
    </message>
    <message id="TfLyrics.laChord.None">
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message id="TfLyrics.OpenDialog1">
        <source>Select background image</source>
        <translation>Elegir la imagen de fondo</translation>
    </message>
    <message id="TfLyrics2.btnFullScreen.Hint">
        <source>Enter full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message id="TfLyrics2.btnExitFullScreen.Hint">
        <source>Exit full screen</source>
        <translation>Salir de pantalla completa</translation>
    </message>
    <message id="TfLyrics2.Button1">
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message id="TfLyrics2.Button1.Hint">
        <source>Reset window position</source>
        <translation>Restablecer la posición de la ventana</translation>
    </message>
    <message id="UnitPickFolder.Title">
        <source>Select Directory</source>
        <translation>Elegir carpeta</translation>
    </message>
    <message id="UnitPickFolder.OK">
        <source>Select</source>
        <translation>Elegir</translation>
    </message>
    <message id="TfFilesFound.Caption">
        <source>Files found</source>
        <translation>Archivos encontrados</translation>
    </message>
    <message id="TfFilesFound.laPhrase">
        <source>Enter search phrase (incl. wildcards)</source>
        <translation>Texto a buscar (con comodines)</translation>
    </message>
    <message id="TfFilesFound.btnFindNow">
        <source>Search now</source>
        <translation>Buscar ahora</translation>
    </message>
    <message id="TfFilesFound.btnOpenFile">
        <source>Open File</source>
        <translation>Abrir archivo</translation>
    </message>
    <message id="TfFilesFound.btnAddToPlaylist">
        <source>Add checked to Playlist</source>
        <translation>Añadir los marcados a la lista</translation>
    </message>
    <message id="TfFilesFound.btnAll">
        <source>[X] All</source>
        <translation>[X] Todos</translation>
    </message>
    <message id="TfFilesFound.btnClose">
        <source>Close (ESC)</source>
        <translation>Cerrar (ESC)</translation>
    </message>
    <message id="TfFilesFound.strEmptySearch">
        <source>Search string cannot be empty</source>
        <translation>El texto de búsqueda no puede estar vacío</translation>
    </message>
    <message id="TfFilesFound.strNoTopFolder">
        <source>You must at first set the top folder</source>
        <translation>Primero debe fijar la carpeta principal</translation>
    </message>
    <message id="TfFilesFound.strNothingFound">
        <source>Nothing found</source>
        <translation>No se encontró nada</translation>
    </message>
    <message id="TtabFilesFrame.laExplorer">
        <source>Explorer</source>
        <translation>Explorador</translation>
    </message>
    <message id="TtabFilesFrame.btnFolder">
        <source>Folder ...</source>
        <translation>Carpeta ...</translation>
    </message>
    <message id="TtabFilesFrame.btnFindFiles">
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message id="TtabFilesFrame.btnPathMore.Hint">
        <source>Folders further up the path</source>
        <translation>Carpetas más arriba en la ruta</translation>
    </message>
    <message id="strInstanceLockUnusable">
        <source>The program cannot make sure that it runs only once: %s. This instance will exit.</source>
        <translation>El programa no puede asegurarse de ejecutarse una sola vez: %s. Esta instancia se cerrará.</translation>
    </message>
    <message id="TtabFilesFrame.btnAddChecked.Hint">
        <source>Add selected file(s) to Playlist</source>
        <translation>Añadir los archivos seleccionados a la lista</translation>
    </message>
    <message id="TtabFilesFrame.gbPlaylist">
        <source>Playlist</source>
        <translation>Lista</translation>
    </message>
    <message id="TtabFilesFrame.edNewPList">
        <source>New playlist</source>
        <translation>Nueva lista</translation>
    </message>
    <message id="TtabFilesFrame.btnNewPlaylist">
        <source>New list</source>
        <translation>Nueva lista</translation>
    </message>
    <message id="TtabFilesFrame.btnDelPlaylist">
        <source>Delete list</source>
        <translation>Borrar lista</translation>
    </message>
    <message id="TtabFilesFrame.btnAcceptNew">
        <source>Accept</source>
        <translation>Aceptar</translation>
    </message>
    <message id="TtabFilesFrame.btnCancelNew">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="TtabFilesFrame.btnSaveList">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile">
        <source>Add File...</source>
        <translation>Añadir archivo…</translation>
    </message>
    <message id="TtabFilesFrame.btnAddFile.Hint">
        <source>Click here to open a file dialog to search</source>
        <translation>Haga clic aquí para abrir un diálogo de búsqueda de archivos</translation>
    </message>
    <message id="TtabFilesFrame.RemoveFile">
        <source>Remove File</source>
        <translation>Quitar archivo</translation>
    </message>
    <message id="TtabFilesFrame.RemoveAll">
        <source>Remove All</source>
        <translation>Quitar todos</translation>
    </message>
    <message id="TtabFilesFrame.PlayFiles">
        <source>Play files</source>
        <translation>Reproducir archivos</translation>
    </message>
    <message id="TtabFilesFrame.PlayListFiles">
        <source>Play list</source>
        <translation>Reproducir la lista</translation>
    </message>
    <message id="TtabFilesFrame.cbPlayCheckedOnly">
        <source>Play checked only (in &quot;Explorer&quot;)</source>
        <translation>Reproducir solo los marcados (en &quot;Explorador&quot;)</translation>
    </message>
    <message id="TtabFilesFrame.laSearch">
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message id="TtabFilesFrame.btnClear">
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message id="TtabFilesFrame.strSelectFolder">
        <source>Select folder</source>
        <translation>Elegir carpeta</translation>
    </message>
    <message id="TtabFilesFrame.strLeftOut">
        <source>%1 entries left out (missing or not playable files):</source>
        <translation>%1 entradas omitidas (archivos que faltan o no reproducibles):</translation>
    </message>
    <message id="TtabFilesFrame.strSaveFailed">
        <source>The playlist could not be saved as &quot;%s&quot;.</source>
        <translation>No se pudo guardar la lista como &quot;%s&quot;.</translation>
    </message>
    <message id="TtabFilesFrame.strPlaylistChanged">
        <source>Playlist has changed. Save now?</source>
        <translation>La lista ha cambiado. ¿Guardar ahora?</translation>
    </message>
    <message id="TtabFilesFrame.strNameEmpty">
        <source>Name cannot be empty!</source>
        <translation>¡El nombre no puede estar vacío!</translation>
    </message>
    <message id="TtabFilesFrame.strNameInvalid">
        <source>Invalid name!</source>
        <translation>¡Nombre no válido!</translation>
    </message>
    <message id="TtabFilesFrame.strNameNotUnique">
        <source>Name must be unique!</source>
        <translation>¡El nombre debe ser único!</translation>
    </message>
    <message id="TtabFilesFrame.strDeleteList">
        <source>Are you sure you want to delete the list (and file)?</source>
        <translation>¿Seguro que desea borrar la lista (y el archivo)?</translation>
    </message>
    <message id="TtabFilesFrame.strRecycleFailed">
        <source>The playlist file could not be moved to the trash: %s</source>
        <translation>No se pudo mover el archivo de la lista a la papelera: %s</translation>
    </message>
    <message id="TtabFilesFrame.strAddFiles">
        <source>Add files to the playlist</source>
        <translation>Añadir archivos a la lista</translation>
    </message>
    <message id="TtabFilesFrame.strBadFileName">
        <source>Bad file name: </source>
        <translation>Nombre de archivo no válido: </translation>
    </message>
    <message id="TtabFilesFrame.strAdding">
        <source>Adding %1 files</source>
        <translation>Añadiendo %1 archivos</translation>
    </message>
    <message id="TtabFilesFrame.strRemoveAll">
        <source>Are you sure you want to remove all?</source>
        <translation>¿Seguro que desea quitarlo todo?</translation>
    </message>
    <message id="TtabFilesFrame.ColumnName">
        <source>File Name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message id="TtabFilesFrame.ColumnModifiedDate">
        <source>Date Modified</source>
        <translation>Fecha de modificación</translation>
    </message>
    <message id="TtabFilesFrame.colFileName">
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message id="TtabFilesFrame.colLength">
        <source>Length</source>
        <translation>Duración</translation>
    </message>
    <message id="TtabFilesFrame.colDateTime">
        <source>Date Modified</source>
        <translation>Fecha de modificación</translation>
    </message>
    <message id="TChnlEffectsForm.colCC">
        <source>CC#</source>
        <translation>CC#</translation>
    </message>
    <message id="TChnlEffectsForm.colName">
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message id="TChnlEffectsForm.colValue">
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message id="TChnlEffectsForm.laPITCH">
        <source>PITCH</source>
        <translation>TONO</translation>
    </message>
    <message id="TChnlEffectsForm.btnResetPitch">
        <source>Reset</source>
        <translation>Restab.</translation>
    </message>
    <message id="TChnlEffectsForm.laVOLUME">
        <source>VOLUME</source>
        <translation>VOLUMEN</translation>
    </message>
    <message id="TChnlEffectsForm.btnClose">
        <source>Close (ESC)</source>
        <translation>Cerrar (ESC)</translation>
    </message>
    <message id="idCaption">
        <source>Effects for MIDI channel</source>
        <translation>Efectos del canal MIDI</translation>
    </message>
    <message id="TFrameEffects.laGain">
        <source>Pregain</source>
        <translation>Ganancia</translation>
    </message>
    <message id="TFrameEffects.laThreshold">
        <source>Threshold</source>
        <translation>Umbral</translation>
    </message>
    <message id="TFrameEffects.laKnee">
        <source>Knee width</source>
        <translation>Rodilla</translation>
    </message>
    <message id="TFrameEffects.laRatio">
        <source>Ratio</source>
        <translation>Relación</translation>
    </message>
    <message id="TFrameEffects.laAttack">
        <source>Attack</source>
        <translation>Ataque</translation>
    </message>
    <message id="TFrameEffects.laRelease">
        <source>Release</source>
        <translation>Liberación</translation>
    </message>
    <message id="TFrameEffects.laLFO1Mix">
        <source>LFO1 Mix</source>
        <translation>Mix LFO1</translation>
    </message>
    <message id="TFrameEffects.laLFO1Fq">
        <source>LFO1 Freq</source>
        <translation>Frec. LFO1</translation>
    </message>
    <message id="TFrameEffects.laLFO2Mix">
        <source>LFO2 Mix</source>
        <translation>Mix LFO2</translation>
    </message>
    <message id="TFrameEffects.laLFO2Fq">
        <source>LFO2 Freq</source>
        <translation>Frec. LFO2</translation>
    </message>
    <message id="TFrameEffects.laRevMix">
        <source>Amount</source>
        <translation>Cantidad</translation>
    </message>
    <message id="TFrameEffects.laBassLvl">
        <source>Bass level</source>
        <translation>Graves</translation>
    </message>
    <message id="TFrameEffects.laMidLvl">
        <source>Mid level</source>
        <translation>Medios</translation>
    </message>
    <message id="TFrameEffects.laTrebleLvl">
        <source>Treble level</source>
        <translation>Agudos</translation>
    </message>
    <message id="TFrameEffects.rReverb">
        <source>Reverb</source>
        <translation>Reverberación</translation>
    </message>
    <message id="TFrameEffects.rChorus">
        <source>Chorus</source>
        <translation>Chorus</translation>
    </message>
    <message id="TFrameEffects.rCompressor">
        <source>Compressor</source>
        <translation>Compresor</translation>
    </message>
    <message id="TFrameEffects.rEqualizer">
        <source>Equalizer</source>
        <translation>Ecualizador</translation>
    </message>
    <message id="TFrameEffects.cbEnabled">
        <source>Enabled</source>
        <translation>Activado</translation>
    </message>
    <message id="TFrameEffects.gbReverbPresets">
        <source>Presets</source>
        <translation>Preajustes</translation>
    </message>
    <message id="TFrameEffects.rbSubtleRV">
        <source>Subtle</source>
        <translation>Sutil</translation>
    </message>
    <message id="TFrameEffects.rbDarkRV">
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message id="TFrameEffects.rbCupboardRV">
        <source>Cupboard</source>
        <translation>Armario</translation>
    </message>
    <message id="TFrameEffects.rbClubRV">
        <source>Club</source>
        <translation>Club</translation>
    </message>
    <message id="TFrameEffects.rbStadiumRV">
        <source>Stadium</source>
        <translation>Estadio</translation>
    </message>
    <message id="TFrameEffects.laSavedPresets">
        <source>Saved Presets</source>
        <translation>Preajustes guardados</translation>
    </message>
    <message id="TFrameEffects.btnAddPreset.Hint">
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message id="TFrameEffects.btnDelPreset.Hint">
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message id="TFrameEffects.btnSaveAsDefault">
        <source>Save all effects as default</source>
        <translation>Guardar todos los efectos como predeterminados</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.Hint">
        <source>Handle VST effects for the main output</source>
        <translation>Gestionar los efectos VST de la salida principal</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects.HintChannel">
        <source>Handle VST effects for the MIDI channel</source>
        <translation>Gestionar los efectos VST del canal MIDI</translation>
    </message>
    <message id="TFrameEffects.lbVSTPlugins.Hint">
        <source>Double-click to edit</source>
        <translation>Doble clic para editar</translation>
    </message>
    <message id="TFrameEffects.btnAddOne">
        <source>Add VST Effect</source>
        <translation>Añadir efecto VST</translation>
    </message>
    <message id="TFrameEffects.btnRemove">
        <source>Remove effect</source>
        <translation>Quitar efecto</translation>
    </message>
    <message id="TFrameEffects.btnEditVST">
        <source>Show/Hide Editor</source>
        <translation>Mostrar/ocultar editor</translation>
    </message>
    <message id="TFrameEffects.strAddPreset">
        <source>Add %s preset</source>
        <translation>Añadir preajuste de %s</translation>
    </message>
    <message id="TFrameEffects.strPresetName">
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message id="TFrameEffects.strNewPreset">
        <source>New preset</source>
        <translation>Nuevo preajuste</translation>
    </message>
    <message id="TFrameEffects.strBadPresetName">
        <source>&quot;%s&quot; cannot be a preset name. A name must not be empty, begin or end with a blank, begin with &quot;[&quot;, &quot;;&quot; or &quot;#&quot;, or hold &quot;=&quot; or a line break.</source>
        <translation>&quot;%s&quot; no puede ser el nombre de un preajuste. El nombre no puede estar vacío, empezar o terminar con un espacio, empezar con &quot;[&quot;, &quot;;&quot; o &quot;#&quot;, ni contener &quot;=&quot; o un salto de línea.</translation>
    </message>
    <message id="TFrameEffects.expVSTEffects">
        <source>VST Effects (%d)</source>
        <translation>Efectos VST (%d)</translation>
    </message>
    <message id="TfVSTPluginEditor.Caption">
        <source>VST Plugin Editor</source>
        <translation>Editor de plugin VST</translation>
    </message>
    <message id="TfVSTPluginEditor.Label1">
        <source>Program</source>
        <translation>Programa</translation>
    </message>
    <message id="TfVSTPluginEditor.cbEnabled">
        <source>Enabled</source>
        <translation>Activado</translation>
    </message>
    <message id="TfVSTPluginEditor.btnClose.Hint">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="TfVSTPluginsForm.Caption">
        <source>VST Plugins</source>
        <translation>Plugins VST</translation>
    </message>
    <message id="TfVSTPluginsForm.laFolders">
        <source>VST plugin folders</source>
        <translation>Carpetas de plugins VST</translation>
    </message>
    <message id="TfVSTPluginsForm.laPlugins">
        <source>VST effects found</source>
        <translation>Efectos VST encontrados</translation>
    </message>
    <message id="TfVSTPluginsForm.btnFolders">
        <source>Add VST folder</source>
        <translation>Añadir carpeta VST</translation>
    </message>
    <message id="TfVSTPluginsForm.btnScan">
        <source>Scan folder</source>
        <translation>Examinar carpeta</translation>
    </message>
    <message id="TfVSTPluginsForm.btnDropFolder">
        <source>Remove folder</source>
        <translation>Quitar carpeta</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddOne">
        <source>Add single file</source>
        <translation>Añadir un archivo</translation>
    </message>
    <message id="TfVSTPluginsForm.btnRemove">
        <source>Remove plugin</source>
        <translation>Quitar plugin</translation>
    </message>
    <message id="TfVSTPluginsForm.btnAddToBus">
        <source>Add to &quot;VST Effects&quot;</source>
        <translation>Añadir a &quot;Efectos VST&quot;</translation>
    </message>
    <message id="TfVSTPluginsForm.btnClose">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="TfVSTPluginsForm.strListed">
        <source>%d plugins listed</source>
        <translation>%d plugins en la lista</translation>
    </message>
    <message id="TfVSTPluginsForm.str32Bit">
        <source>32 bit version</source>
        <translation>versión de 32 bits</translation>
    </message>
    <message id="TfVSTPluginsForm.strNoPlugin">
        <source>no VST plugin library</source>
        <translation>no es una biblioteca de plugin VST</translation>
    </message>
    <message id="TfVSTPluginsForm.strInstrument">
        <source>VST instrument, not effect</source>
        <translation>instrumento VST, no efecto</translation>
    </message>
    <message id="TfVSTPluginsForm.strEffect">
        <source>VST effect, not instrument</source>
        <translation>efecto VST, no instrumento</translation>
    </message>
    <message id="TfVSTPluginsForm.strNotSuitable">
        <source>Not a suitable plugin: </source>
        <translation>Plugin no adecuado: </translation>
    </message>
    <message id="TfVSTPluginsForm.strCouldNotOpen">
        <source>Could not open effect</source>
        <translation>No se pudo abrir el efecto</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes">
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message id="TfSVMainWin2.btnChannelNotes.Hint">
        <source>The note strips of the MIDI channels, or the tags of the MP3 file</source>
        <translation>Las franjas de notas de los canales MIDI, o las etiquetas del archivo MP3</translation>
    </message>
    <message id="TMP3TagsForm.Caption">
        <source>MP3 Tags</source>
        <translation>Etiquetas MP3</translation>
    </message>
    <message id="TMP3TagsForm.laVersion">
        <source>ID3 version:</source>
        <translation>Versión ID3:</translation>
    </message>
    <message id="TMP3TagsForm.laTitle">
        <source>Title:</source>
        <translation>Título:</translation>
    </message>
    <message id="TMP3TagsForm.laArtist">
        <source>Artist:</source>
        <translation>Artista:</translation>
    </message>
    <message id="TMP3TagsForm.laAlbum">
        <source>Album:</source>
        <translation>Álbum:</translation>
    </message>
    <message id="TMP3TagsForm.laEncoder">
        <source>Encoder:</source>
        <translation>Codificador:</translation>
    </message>
    <message id="TMP3TagsForm.laLyrics">
        <source>Synchronised lyrics:</source>
        <translation>Letras sincronizadas:</translation>
    </message>
    <message id="TMP3TagsForm.btnClose">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="TfSVMainWin2.btnSavePlaylistAudio">
        <source>Save all files in selected Playlist:</source>
        <translation>Guardar todos los archivos de la lista elegida:</translation>
    </message>
    <message id="TfSVMainWin2.SelectOutputFolder">
        <source>Select output folder</source>
        <translation>Elegir la carpeta de destino</translation>
    </message>
    <message id="TfSVMainWin2.btnMenuSF2.Hint">
        <source>Choose the default SoundFont from the list</source>
        <translation>Elegir el SoundFont predeterminado de la lista</translation>
    </message>
    <message id="strChangeSF2forAll">
        <source>Some channels use a SoundFont of their own. Use the new default SoundFont for all channels?</source>
        <translation>Algunos canales usan su propio SoundFont. ¿Usar el nuevo SoundFont predeterminado para todos los canales?</translation>
    </message>
    <message id="strCouldNotExtract">
        <source>Could not extract data. Reason: </source>
        <translation>No se pudieron extraer los datos. Motivo: </translation>
    </message>
    <message id="IDS_44">
        <source> is not of correct format. Not decompressed.</source>
        <translation> no tiene un formato correcto. No se ha descomprimido.</translation>
    </message>
    <message id="TfSF2_Presets.Caption">
        <source>SoundFont Presets</source>
        <translation>Presets de SoundFont</translation>
    </message>
    <message id="TfSF2_Presets.Label1">
        <source>Select SoundFont Preset for MIDI:</source>
        <translation>Elija el preset de SoundFont para MIDI:</translation>
    </message>
    <message id="TfSF2_Presets.Label2">
        <source>Midi Channel:</source>
        <translation>Canal MIDI:</translation>
    </message>
    <message id="TfSF2_Presets.Label3">
        <source>Bank:</source>
        <translation>Banco:</translation>
    </message>
    <message id="TfSF2_Presets.btnOK">
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message id="TfSF2_Presets.btnCancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="TPresetsTreeForm.colTime">
        <source>Bar:Beat:Tick</source>
        <translation>Comp:Tiem:Tick</translation>
    </message>
    <message id="TPresetsTreeForm.colProgram">
        <source>MIDI Program</source>
        <translation>Programa MIDI</translation>
    </message>
    <message id="TPresetsTreeForm.colPreset">
        <source>SoundFont Preset</source>
        <translation>Preset de SoundFont</translation>
    </message>
    <message id="TPresetsTreeForm.Caption">
        <source>Choose Preset (ESC=Close)</source>
        <translation>Elegir preset (ESC=Cerrar)</translation>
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
        <translation>Continuar</translation>
    </message>
    <message id="TFrameSFVXFiles.DownloadError">
        <source>Download error</source>
        <translation>Error de descarga</translation>
    </message>
    <message id="TFrameSFVXFiles.MustStop">
        <source>You must stop playback at first</source>
        <translation>Primero debe detener la reproducción</translation>
    </message>
    <message id="TFrameSFVXFiles.FileNotFound">
        <source>File not found</source>
        <translation>Archivo no encontrado</translation>
    </message>
    <message id="TFrameSFVXFiles.CouldNotInstall">
        <source>Could not install the new file</source>
        <translation>No se pudo instalar el nuevo archivo</translation>
    </message>
    <message id="msgUninstall">
        <source>The SoundFont %s has been installed by Sonavell. Do you want to completely uninstall and delete all data?</source>
        <translation>El SoundFont %s ha sido instalado por Sonavell. ¿Desea desinstalarlo por completo y eliminar todos los datos?</translation>
    </message>
    <message id="TFrameSFVXFiles.btnDownload">
        <source>Download and install</source>
        <translation>Descargar e instalar</translation>
    </message>
    <message id="TFrameSFVXFiles.btnCancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="TFrameSFVXFiles.laWeb">
        <source>Visit this web site for more high quality SoundFonts:</source>
        <translation>Visite este sitio web para más SoundFonts de alta calidad:</translation>
    </message>
    <message id="TfSoundFonts.Caption">
        <source>Choose SoundFont (ESC=Close)</source>
        <translation>Elegir SoundFont (ESC=Cerrar)</translation>
    </message>
    <message id="TfSoundFonts.Open">
        <source>Open ...</source>
        <translation>Abrir ...</translation>
    </message>
    <message id="TfSVMainWin2.btnPlayLive.Hint">
        <source>Play Live from MIDI Input</source>
        <translation>Tocar en vivo desde la entrada MIDI</translation>
    </message>
    <message id="TfSVMainWin2.btnStopLive.Hint">
        <source>Stop live playback</source>
        <translation>Detener la reproducción en vivo</translation>
    </message>
    <message id="strNoMidiInPorts">
        <source>No MIDI input ports are available. At least one port is needed to play from: a virtual MIDI port can be installed. Its web page opens when you press OK.</source>
        <translation>No hay puertos de entrada MIDI. Se necesita al menos un puerto desde el que tocar: se puede instalar un puerto MIDI virtual. Su página web se abre al pulsar OK.</translation>
    </message>
    <message id="IDS_31">
        <source>You need to select an input port</source>
        <translation>Debe seleccionar un puerto de entrada</translation>
    </message>
    <message id="strLiveStartError">
        <source>The MIDI input port &quot;%s&quot; could not be opened.</source>
        <translation>No se pudo abrir el puerto de entrada MIDI &quot;%s&quot;.</translation>
    </message>
    <message id="TfSVMainWin2.PresetNotFound">
        <source>Not found</source>
        <translation>No encontrado</translation>
    </message>
    <message id="strLiveEnded">
        <source>Live playback has ended: %s</source>
        <translation>La reproducción en vivo ha terminado: %s</translation>
    </message>
    <message id="TfSVMainWin2.btnManageSFs">
        <source>Manage SoundFonts</source>
        <translation>Gestionar SoundFonts</translation>
    </message>
    <message id="strFileIsInUse">
        <source>File is in use and cannot be reinstalled now.</source>
        <translation>El archivo está en uso y no se puede reinstalar ahora.</translation>
    </message>
    <message id="strExtExists">
        <source>The extracted file exists. Overwrite?</source>
        <translation>El archivo extraído ya existe. ¿Sobrescribir?</translation>
    </message>
    <message id="strSTDSf2">
        <source>Alternative Default GM SoundFont:</source>
        <translation>SoundFont GM predeterminado alternativo:</translation>
    </message>
    <message id="TfRemoveSF2.Caption">
        <source>Remove SoundFont from list</source>
        <translation>Quitar SoundFont de la lista</translation>
    </message>
    <message id="TfRemoveSF2.lbSoundFonts.Hint">
        <source>Double-click to set as default</source>
        <translation>Doble clic para establecer como predeterminado</translation>
    </message>
    <message id="TfRemoveSF2.btnRemove">
        <source>Remove from list</source>
        <translation>Quitar de la lista</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall">
        <source>Reinstall</source>
        <translation>Reinstalar</translation>
    </message>
    <message id="TfRemoveSF2.btnReinstall.Hint">
        <source>Extract and install</source>
        <translation>Extraer e instalar</translation>
    </message>
    <message id="TfRemoveSF2.btnUninstall">
        <source>Uninstall</source>
        <translation>Desinstalar</translation>
    </message>
    <message id="TfRemoveSF2.btnAll">
        <source>(Un)Select All</source>
        <translation>(Des)seleccionar todo</translation>
    </message>
    <message id="TfRemoveSF2.btnClose">
        <source>Close (ESC)</source>
        <translation>Cerrar (ESC)</translation>
    </message>
    <message id="TfRemoveSF2.gbSTDSF2.Hint">
        <source>Must be a complete GM SoundFont</source>
        <translation>Debe ser un SoundFont GM completo</translation>
    </message>
    <message id="TfRemoveSF2.btnStandard">
        <source>Use selected</source>
        <translation>Usar seleccionado</translation>
    </message>
    <message id="TfRemoveSF2.laStandard">
        <source>Set the selected SoundFont to an alternative default GM (to look for missing Presets)</source>
        <translation>Establecer el SoundFont seleccionado como GM predeterminado alternativo (para buscar presets que faltan)</translation>
    </message>
    <message id="TfRemoveSF2.Wait">
        <source>Wait...</source>
        <translation>Espere...</translation>
    </message>
    <message id="TfRemoveSF2.NoUninstallDefault">
        <source>You cannot uninstall the Default SoundFont</source>
        <translation>No se puede desinstalar el SoundFont predeterminado</translation>
    </message>
    <message id="strNotGMFile">
        <source>File is not GM type</source>
        <translation>El archivo no es de tipo GM</translation>
    </message>
    <message id="TTrackControlFrame1.btnChnl.Hint">
        <source>Toggle track size</source>
        <translation>Cambiar el tamaño de la pista</translation>
    </message>
    <message id="TTrackControlFrame1.laVolume">
        <source>Volume</source>
        <translation>Vol.</translation>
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
        <translation>Mudo</translation>
    </message>
    <message id="TTrackControlFrame1.btnSolo">
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message id="TTrackControlFrame1.pbNumNotes.Hint">
        <source>%d notes</source>
        <translation>%d notas</translation>
    </message>
    <message id="TfTrackNotes.Caption">
        <source>Pianoroll for MIDI Channels</source>
        <translation>Pianola de los canales MIDI</translation>
    </message>
    <message id="TfTrackNotes.btnPlayAll">
        <source>Enable All</source>
        <translation>Activar todos</translation>
    </message>
    <message id="TfTrackNotes.btnPlay.Hint">
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message id="TfTrackNotes.btnStop.Hint">
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message id="TfTrackNotes.cbMinimizeAll">
        <source>Minimize All</source>
        <translation>Minimizar todos</translation>
    </message>
    <message id="TfTrackNotes.laHorizontal">
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message id="TfTrackNotes.VertScrollBoxTracks.Hint">
        <source>Scroll through tracks</source>
        <translation>Desplazarse por las pistas</translation>
    </message>
    <message id="strSongOpenError">
        <source>Could not open &quot;%1&quot;: %2</source>
        <translation>No se pudo abrir &quot;%1&quot;: %2</translation>
    </message>
    <message id="SettingsStore.strNotSaved">
        <source>Your settings are not saved while this is so; the file is left as it is.</source>
        <translation>Mientras sea así, la configuración no se guarda; el archivo se deja como está.</translation>
    </message>
    <message id="SettingsStore.strFolder">
        <source>The settings folder &quot;%1&quot; cannot be used: %2</source>
        <translation>No se puede usar la carpeta de configuración &quot;%1&quot;: %2</translation>
    </message>
    <message id="SettingsStore.strUnreadable">
        <source>The settings file &quot;%1&quot; could not be read: %2</source>
        <translation>No se pudo leer el archivo de configuración &quot;%1&quot;: %2</translation>
    </message>
    <message id="strCannotWriteFile">
        <source>Cannot write to file %s.</source>
        <translation>No se puede escribir el archivo %s.</translation>
    </message>
    <message id="strWriteStopped">
        <source>Writing was stopped before the end of the song: &quot;%1&quot; holds only its first %2.</source>
        <translation>La escritura se detuvo antes del final de la canción: &quot;%1&quot; solo contiene sus primeros %2.</translation>
    </message>
    <message id="strWriteStoppedFiles">
        <source>Writing was stopped before the end of the song: these files hold only its first %1:</source>
        <translation>La escritura se detuvo antes del final de la canción: estos archivos solo contienen sus primeros %1:</translation>
    </message>
    <message id="strSongsNotWritten">
        <source>These songs of the playlist could not be opened and were not written:</source>
        <translation>Estas canciones de la lista no se pudieron abrir y no se escribieron:</translation>
    </message>
    <message id="strDocumentMissing">
        <source>The document &quot;%s&quot; is not installed.</source>
        <translation>El documento &quot;%s&quot; no está instalado.</translation>
    </message>
    <message id="strDocumentNoViewer">
        <source>No program was found to show this document. You can open it yourself: %s</source>
        <translation>No se encontró ningún programa para mostrar este documento. Puede abrirlo usted mismo: %s</translation>
    </message>
    <message id="TfInfo.CaptionError">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="TfInfo.CaptionQuestion">
        <source>Question</source>
        <translation>Pregunta</translation>
    </message>
    <message id="TfSVMainWin2.btnSFVX.Offline">
        <source>Packed SoundFonts are installed from the maker&apos;s web site, which cannot be reached (no connection, or this build names no site)</source>
        <translation>Los SoundFonts comprimidos se instalan desde el sitio web del fabricante, que no se puede alcanzar (sin conexión, o esta versión no indica ningún sitio)</translation>
    </message>
    <message id="strFinalizingWait">
        <source>Finalizing.... Wait</source>
        <translation>Finalizando.... Espere</translation>
    </message>
    <message id="strMode">
        <source>Mode: %s</source>
        <translation>Modo: %s</translation>
    </message>
    <message id="strlaDownloading">
        <source>Downloading ... </source>
        <translation>Descargando ... </translation>
    </message>
    <message id="strlaFinalizing">
        <source>Finalizing ... </source>
        <translation>Finalizando ... </translation>
    </message>
    <message id="TtabFilesFrame.strPlaying">
        <source>Playing ...</source>
        <translation>Reproduciendo ...</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffersOffline">
        <source>No packed SoundFonts can be offered: the maker&apos;s site cannot be reached (no connection, or this build names no site).</source>
        <translation>No se puede ofrecer ningún SoundFont comprimido: no se puede alcanzar el sitio del fabricante (sin conexión, o esta versión no indica ningún sitio).</translation>
    </message>
    <message id="TFrameSFVXFiles.NoOffers">
        <source>No packed SoundFonts are offered: this build names no site to download them from.</source>
        <translation>No se ofrece ningún SoundFont comprimido: esta versión no indica ningún sitio desde el que descargarlos.</translation>
    </message>
    <message id="strSamplesNotLoaded">
        <source>%1 samples of &quot;%2&quot; were not loaded: their audio would take more than the %3 MB of memory that this SoundFont may use.</source>
        <translation>No se cargaron %1 muestras de &quot;%2&quot;: su audio ocuparía más de los %3 MB de memoria que este SoundFont puede usar.</translation>
    </message>
    <message id="strSamplesBeingExpanded">
        <source>Audio samples are being expanded from a ViXpacked SoundFont. Please try again when that is done.</source>
        <translation>Se están expandiendo las muestras de audio de un SoundFont ViXpacked. Inténtelo de nuevo cuando termine.</translation>
    </message>
    <message id="strSFVXBeingDownloaded">
        <source>A ViXpacked SoundFont is being downloaded. Please try again when the download is done.</source>
        <translation>Se está descargando un SoundFont ViXpacked. Inténtelo de nuevo cuando termine la descarga.</translation>
    </message>
    <message id="strInstanceLockIsLink">
        <source>the lock file &quot;%s&quot; is a link, not a file</source>
        <translation>el archivo de bloqueo &quot;%s&quot; es un enlace, no un archivo</translation>
    </message>
    <message id="strInstanceLockIsFolder">
        <source>the lock file &quot;%s&quot; is a folder, not a file</source>
        <translation>el archivo de bloqueo &quot;%s&quot; es una carpeta, no un archivo</translation>
    </message>
    <message id="strInstanceLockIsNoFile">
        <source>the lock file &quot;%s&quot; is not a plain file</source>
        <translation>el archivo de bloqueo &quot;%s&quot; no es un archivo normal</translation>
    </message>
</context>
</TS>
