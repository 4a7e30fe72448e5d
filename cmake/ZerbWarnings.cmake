# Every target of the project links zerb_warnings, so one place decides the warning level.
add_library(zerb_warnings INTERFACE)
target_compile_options(zerb_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
