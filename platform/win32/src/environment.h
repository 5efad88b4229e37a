// The environment of the programs this one starts: the user's, without what this process set
// for its own engine and libraries.
#pragma once

#include <QProcessEnvironment>

namespace win32::detail {

QProcessEnvironment EnvironmentForStartedPrograms();

}  // namespace win32::detail
