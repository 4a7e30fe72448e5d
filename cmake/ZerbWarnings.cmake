# Every target of the project links zerb_warnings, so one place decides the warning level. Warnings
# stop the build only where asked for (scripts/test, CI): a compiler of another version may warn
# where this one does not, and a user's build should not fail for it.
add_library(zerb_warnings INTERFACE)
target_compile_options(zerb_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(ZERB_WARNINGS_AS_ERRORS)
  target_compile_options(zerb_warnings INTERFACE -Werror)
endif()
