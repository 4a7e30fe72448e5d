#pragma once

// What a test program says when it dies or hangs where no assertion can see it, so that a crash
// that comes once in many runs leaves more than "SegFault" behind.
namespace testsupport {

// A fatal signal prints the running test's name and the taking thread's call stack to standard
// error, then ends the process as the signal would. Sanitizer builds keep their own report.
void InstallCrashReport();

// Called once the tests are done: when the process has not ended `seconds` later (a static
// object's destructor that waits for ever), the main thread's call stack is printed and the
// process ends with a crash.
void WatchTheExit(unsigned seconds);

} // namespace testsupport
