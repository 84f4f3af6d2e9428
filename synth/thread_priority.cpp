/*
 * Changes the calling thread's own scheduling through gettid or pthread_self and ignores a refused
 * request, which leaves the former priority in place.
 */
#include "synth/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace sv {

void RaiseOwnPriority(TRenderPace pace) {
  if (pace == TRenderPace::File) {
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20);
    return;
  }
  sched_param param{};
  param.sched_priority = sched_get_priority_max(SCHED_FIFO);
  (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

}  // namespace sv
