// Outside Windows there is no Wine to run under.
#include "platform/windowplatform.h"

namespace kladomer {

bool RunningUnderWine() { return false; }

} // namespace kladomer
