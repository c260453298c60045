#pragma once
// Runs independent jobs on a few threads. The content tools measure hundreds of boards; each job
// writes only its own result slot, so no locking is needed beyond the shared job counter.
#include <cstddef>
#include <functional>

namespace Vialora::Content {

// threads = 0: the machine's cores, at most 8. progress(done, count) is called on the calling
// thread while the jobs run and once at the end. The first exception a job throws is rethrown
// here after every thread has stopped.
void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
                 const std::function<void(std::size_t, std::size_t)>& progress = {});

}  // namespace Vialora::Content
