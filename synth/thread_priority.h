#pragma once
// How the threads that feed a sound device or a file are scheduled.

namespace sv {

enum class TRenderPace { Device, File };

// The highest priority the system grants the calling thread; without the right to it, normal
// priority. Feeding a device, the thread sleeps whenever the device's buffers are full, and
// real-time scheduling keeps the sound free of gaps. Rendering to a file it never sleeps: there the
// kernel's real-time throttling would take a twentieth of every second from it (and without
// throttling it would starve every other thread on its core), so it takes the top of the normal
// range instead.
void RaiseOwnPriority(TRenderPace pace);

}  // namespace sv
