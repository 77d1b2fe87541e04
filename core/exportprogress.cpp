/*
 * Polls a running build each progressPeriod and cancels it once a progress report answers false.
 */
#include "core/exportprogress.h"

namespace rowsmith {

void ExportProgress::waitFor(RunningBuild& build, std::int32_t total) {
    while (!build.waitFor(progressPeriod)) {
        if (!rowsDone(build.rowsDone(), total))
            build.cancel();
    }
}

} // namespace rowsmith
