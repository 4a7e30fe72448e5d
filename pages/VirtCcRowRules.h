#pragma once

// Which controls of one controller-number row of the translations page are shown or enabled, and
// the member adjustments that go with them.
struct VirtCcRowLook {
    bool detailsShown = false; // From Ch, From CC#, Operation
    bool copyShown = false;    // "->", To Ch and the keep check box
    bool toCCShown = false;
    bool keepEnabled = false;
};

namespace VirtCcOper {
constexpr int kRemove = 5;
constexpr int kRemoveRange = 6;
constexpr int kToeToggle = 7;
constexpr int kCcToPc = 8;
} // namespace VirtCcOper

// A "REMOVE RANGE" row never ends below its start: `toCC` is raised to `fromCC`. A row that changes
// neither channel nor controller number has nothing to keep, so `keep` is cleared (except for the
// program change operation, whose output always differs from its input).
VirtCcRowLook ApplyCcRowRules(int point, int oper, int fromCh, int toCh, int fromCC, int& toCC, int& keep);
