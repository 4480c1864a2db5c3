/*
 * Reads an Oracle INTERVAL literal from the tokens and builds the server's expression for it. The
 * expression wraps a PostgreSQL interval literal in a SYS function that also receives the leading
 * field and its precision. The result carries the index of the literal's last token along with the
 * text, and input of another shape gives nullopt.
 */
#include "sandbox/interval_literals.h"

#include <cstdlib>

namespace sandbox::tok {

namespace {

const char* const kFields[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};

const char* FieldAt(const Toks& t, int i)
{
    for (const char* f : kFields)
        if (Is(t, i, f))
            return f;
    return nullptr;
}

// The numbers of a field's "(p)" or "(p, s)" from t[open]; the index of ")" or -1.
int Precisions(const Toks& t, int open, int e, std::vector<int>& digits)
{
    // The result is -1 both when there is no parenthesis and when its content does not fit. The
    // caller treats either as no precision and does not move past the parenthesis.
    if (open >= e || t[open].k != K::LParen)
        return -1;
    int close = Match(t, open);
    if (close >= e)
        return -1;
    for (int j = open + 1; j < close; ++j) {
        if (t[j].k == K::Number)
            digits.push_back(std::atoi(t[j].text.c_str()));
        else if (Sig(t[j]) && t[j].k != K::Comma)
            return -1;
    }
    return digits.empty() || digits.size() > 2 ? -1 : close;
}

}  // namespace

std::optional<IntervalLiteral> ReadIntervalLiteral(const Toks& t, int i, int e)
{
    if (!Is(t, i, "INTERVAL"))
        return std::nullopt;
    const int str = NextSig(t, i);
    if (str >= e || t[str].k != K::String)
        return std::nullopt;
    const int lead_at = NextSig(t, str);
    const char* lead = FieldAt(t, lead_at);
    if (!lead)
        return std::nullopt;
    int last = lead_at;
    int leading = 2;  // Oracle's default leading precision
    int fraction = -1;
    std::vector<int> digits;
    if (int close = Precisions(t, NextSig(t, lead_at), e, digits); close >= 0) {
        leading = digits[0];
        // Two numbers are accepted only on SECOND: SECOND(3, 2) means leading precision 3 and two
        // digits of fraction.
        if (digits.size() == 2) {
            if (std::string(lead) != "SECOND")
                return std::nullopt;
            fraction = digits[1];
        }
        last = close;
    }
    std::string trail;
    // TO belongs to the literal only when a field name follows; otherwise the literal ends before
    // it.
    if (Is(t, NextSig(t, last), "TO") && FieldAt(t, NextSig(t, NextSig(t, last)))) {
        const int trail_at = NextSig(t, NextSig(t, last));
        trail = FieldAt(t, trail_at);
        last = trail_at;
        std::vector<int> s;
        if (int close = Precisions(t, NextSig(t, trail_at), e, s); close >= 0) {
            // DAY TO SECOND(3) sets the fraction to 3, while HOUR TO MINUTE(2) is refused.
            if (trail != "SECOND" || s.size() != 1)
                return std::nullopt;
            fraction = s[0];
            last = close;
        }
    }
    if (leading < 0 || leading > 9 || fraction > 9)
        return std::nullopt;
    // The server keeps six digits of fractions and takes no leading precision.
    std::string field = std::string(lead) + (trail.empty() ? "" : " TO " + trail);
    // DAY(3) TO SECOND(7) becomes DAY TO SECOND(6), with 'DAY' and 3 passed as separate arguments.
    if (fraction >= 0)
        field += "(" + std::to_string(fraction > 6 ? 6 : fraction) + ")";
    return IntervalLiteral{last, "\"SYS\".ora_interval_lead(INTERVAL " + t[str].text + " " + field + ", '" + lead +
                                     "', " + std::to_string(leading) + ")"};
}

}  // namespace sandbox::tok
