/*
 * Converts view widths and qualities between their enum values, the server's wire words and cone
 * angles in degrees. One word table per type drives both str and parse, and the static_asserts tie
 * each table to the number of legal values. Errors go to standard error with this file's name and
 * line, after which each function returns a fallback.
 */
#include <vorn/player/view_mode.h>

#include <vorn/common/server_param.h>
#include <vorn/player/see_state.h>

#include <iostream>
#include <iterator>

namespace vorn {

namespace {

struct WidthWord {
    ViewWidth::Type type;
    std::string_view word;
};

// Wire words of the widths, in the order parse tries them.
constexpr WidthWord WIDTH_WORDS[] = {
    { ViewWidth::NARROW, "narrow" },
    { ViewWidth::NORMAL, "normal" },
    { ViewWidth::WIDE, "wide" },
};
static_assert(std::size(WIDTH_WORDS) == 3, "one word per legal width");

struct QualityWord {
    ViewQuality::Type type;
    std::string_view word;
};

// Wire words of the qualities, in the order parse tries them.
constexpr QualityWord QUALITY_WORDS[] = {
    { ViewQuality::HIGH, "high" },
    { ViewQuality::LOW, "low" },
};
static_assert(std::size(QUALITY_WORDS) == 2, "one word per legal quality");

constexpr const char* SOURCE_NAME = "view_mode.cpp";

void errorLine(const int line, const char* text)
{
    std::cerr << SOURCE_NAME << ':' << line << text << std::endl;
}

}  // namespace

const ViewWidth& ViewWidth::operator++()
{
    // WIDE and ILLEGAL both step up to ILLEGAL, so repeated increments stay there.
    switch (M_type) {
    case NARROW:
        M_type = NORMAL;
        break;
    case NORMAL:
        M_type = WIDE;
        break;
    default:
        M_type = ILLEGAL;
        break;
    }
    return *this;
}

ViewWidth ViewWidth::operator++(int)
{
    const ViewWidth old = *this;
    ++(*this);
    return old;
}

const ViewWidth& ViewWidth::operator--()
{
    switch (M_type) {
    case NARROW:
        M_type = ILLEGAL;
        break;
    case NORMAL:
        M_type = NARROW;
        break;
    case WIDE:
        M_type = NORMAL;
        break;
    default:  // stepping down from ILLEGAL comes back at the widest
        M_type = WIDE;
        break;
    }
    return *this;
}

ViewWidth ViewWidth::operator--(int)
{
    const ViewWidth old = *this;
    --(*this);
    return old;
}

double ViewWidth::width(const Type type)
{
    const ServerParam& sp = ServerParam::i();
    const double visible_angle = sp.visibleAngle();

    // In synchronous see mode a see covers simulator_step / send_step of the usual
    // interval. A send_step that is not positive has no such ratio: keep the usual widths.
    const bool synch = SeeState::S_synch_see_mode && sp.sendStep() > 0;
    // Example: simulator_step 100 and send_step 150 give a ratio of about 0.667.
    const double step_ratio = synch
        ? static_cast<double>(sp.simulatorStep()) / static_cast<double>(sp.sendStep())
        : 1.0;

    switch (type) {
    case NARROW:
        // With visible_angle 90, narrow, normal and wide give 45, 90 and 180 normally, and 60, 120
        // and 180 with the synchronous ratio above.
        return synch ? visible_angle * step_ratio : visible_angle * 0.5;
    case NORMAL:
        return synch ? visible_angle * 2.0 * step_ratio : visible_angle;
    case WIDE:
        return synch ? visible_angle * 3.0 * step_ratio : visible_angle * 2.0;
    default:
        break;
    }
    // Reached for ILLEGAL or any value outside the three widths. It returns the unscaled visible
    // angle, which equals the normal width only outside synchronous mode.
    errorLine(__LINE__, "Unknown View Width");
    return visible_angle;
}

std::string ViewWidth::str() const
{
    for (const WidthWord& w : WIDTH_WORDS) {
        if (w.type == M_type) {
            return std::string(w.word);
        }
    }
    // After the error line, an illegal width is written as the word normal.
    errorLine(__LINE__, " unknown view width detected.");
    return "normal";
}

ViewWidth::Type ViewWidth::parse(std::string_view msg)
{
    for (const WidthWord& w : WIDTH_WORDS) {
        // This is a prefix match, so the message may continue after the word, as in "wide high)".
        // A message shorter than the word gives a shorter substring and fails, so an empty one
        // ends as ILLEGAL.
        if (msg.substr(0, w.word.size()) == w.word) {
            return w.type;
        }
    }
    errorLine(__LINE__, " view width parse error");
    return ILLEGAL;
}

std::string ViewQuality::str() const
{
    for (const QualityWord& q : QUALITY_WORDS) {
        if (q.type == M_type) {
            return std::string(q.word);
        }
    }
    errorLine(__LINE__, " unknown view quality detected.");
    // After the error line, an illegal quality is written as the word high.
    return "high";
}

ViewQuality::Type ViewQuality::parse(std::string_view msg)
{
    for (const QualityWord& q : QUALITY_WORDS) {
        // Uses the same prefix rule as the width parse. Because "high" and "low" share no prefix,
        // the table order does not change the result.
        if (msg.substr(0, q.word.size()) == q.word) {
            return q.type;
        }
    }
    errorLine(__LINE__, " view quality parse error");
    return ILLEGAL;
}

}  // namespace vorn
