/*
 * Finds the first rule with uses left whose command and param match. While its skip lasts the
 * request passes and the skip drops; after that a use is spent and the rule is returned.
 */
#include "tests/sim/BoxFaults.h"

namespace sim {

std::optional<FaultRule> BoxFaults::Take(std::uint8_t command, std::optional<std::uint32_t> param) {
    for (FaultRule& rule : m_rules) {
        if (rule.times == 0)
            continue;
        if (rule.command && *rule.command != command)
            continue;
        // A rule that names a param never matches a request without one.
        if (rule.param && (!param || *rule.param != *param))
            continue;
        if (rule.skip > 0) {
            --rule.skip;
            return std::nullopt;
        }
        // A negative times is never decremented, so such a rule spoils every later match.
        if (rule.times > 0)
            --rule.times;
        return rule;
    }
    return std::nullopt;
}

} // namespace sim
