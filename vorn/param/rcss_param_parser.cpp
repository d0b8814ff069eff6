/*
 * Reads and writes server parameter messages of the form "(name (param value)...)". The
 * constructor splits the whole text at once through init, which cleans each value with
 * cleanString. A failed split clears every pair, so parse then returns false and changes nothing.
 * parse looks each pair up by long name and lets that entry analyze the text.
 * to_rcss_param_message prints a group in the same form.
 */
#include <vorn/param/rcss_param_parser.h>

#include <vorn/param/param_map.h>

#include <cctype>
#include <iostream>
#include <locale>
#include <sstream>

namespace vorn {

namespace {

// Longest message name that is kept.
constexpr std::size_t MAX_PARAM_NAME_LENGTH = 31;

bool is_space(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Replaces every backslash-quote pair by the quote, rescanning from the character before each
// replacement so that a quote produced by one replacement can pair with a backslash before it.
void unescape(std::string& str, char quote)
{
    const std::string escaped{'\\', quote};
    std::size_t pos = str.find(escaped);
    while (pos != std::string::npos) {
        str.replace(pos, 2, 1, quote);
        // Example with the double quote: backslash, backslash, quote turns its pair at 1 into a
        // quote, leaving backslash-quote, which the rescan from 0 turns into a lone quote.
        pos = str.find(escaped, pos == 0 ? 0 : pos - 1);
    }
}

}  // namespace

RCSSParamParser::RCSSParamParser(const char* msg)
{
    if (!init(msg)) {
        M_str_pairs.clear();
    }
}

std::string RCSSParamParser::cleanString(std::string str)
{
    if (str.empty()) {
        return str;
    }
    const char front = str.front();
    const char back = str.back();
    if ((front == '\'' && back == '\'') || (front == '"' && back == '"')) {
        str = str.size() < 2 ? std::string() : str.substr(1, str.size() - 2);
        unescape(str, front);
    }
    return str;
}

bool RCSSParamParser::init(const char* msg)
{
    const std::string text = msg ? msg : "";

    // Head: optional blanks, "(", optional blanks, the name, optional blanks.
    std::size_t pos = 0;
    while (pos < text.size() && is_space(text[pos])) {
        ++pos;
    }
    std::size_t name_begin = pos + 1;
    bool head_ok = pos < text.size() && text[pos] == '(';
    if (head_ok) {
        while (name_begin < text.size() && is_space(text[name_begin])) {
            ++name_begin;
        }
        pos = name_begin;
        // A name longer than 31 characters is cut there, and the rest of it is passed over because
        // the pair search below starts at the next "(".
        while (pos < text.size() && !is_space(text[pos])
               && pos - name_begin < MAX_PARAM_NAME_LENGTH) {
            ++pos;
        }
        // Fails when only blanks or the end follow the "(", as in "(  ".
        head_ok = pos > name_begin;
    }
    if (!head_ok) {
        std::cerr << "***ERROR*** RCSSParamParser. "
                  << "Failed to parse parameter type name. " << text << std::endl;
        return false;
    }
    M_param_name = text.substr(name_begin, pos - name_begin);
    while (pos < text.size() && is_space(text[pos])) {
        ++pos;
    }

    // Each later "(" starts a pair whose name runs to the next plain space; a tab there is not
    // taken. Example: "(sp (goal_width 14.02))" yields the pair goal_width and "14.02".
    std::size_t open = text.find('(', pos);
    while (open != std::string::npos) {
        const std::size_t blank = text.find(' ', open);
        if (blank == std::string::npos) {
            std::cerr << "***ERROR*** RCSSParamParser. "
                      << "Failed to parse parameter name. " << text << std::endl;
            return false;
        }
        const std::string name = text.substr(open + 1, blank - open - 1);

        const std::size_t end = text.find_first_of(")\"", blank);
        if (end == std::string::npos) {
            std::cerr << "***ERROR*** RCSSParamParser. "
                      << "Failed to parse parameter value for [" << name << "] in " << text
                      << std::endl;
            return false;
        }

        std::string raw;
        std::size_t next;
        if (text[end] == '"') {
            const std::size_t close = text.find('"', end + 1);
            if (close == std::string::npos) {
                std::cerr << "***ERROR*** RCSSParamParser. "
                          << "Failed to parse string parameter value for [" << name << "] in "
                          << text << std::endl;
                return false;
            }
            raw = text.substr(end, close - end + 1);
            next = close + 1;
        } else {
            // An unquoted value keeps everything up to the ")", so "(x 1 2)" gives "1 2".
            raw = text.substr(blank + 1, end - blank - 1);
            next = end;
        }

        M_str_pairs.emplace_back(name, cleanString(raw));
        // After a quoted value the search starts past the closing quote, so the ")" that follows
        // is skipped.
        open = text.find('(', next);
    }
    return true;
}

bool RCSSParamParser::parse(ParamMap& param_map)
{
    // A message that split well but held no pairs, such as "(sp)", also returns false here.
    if (M_str_pairs.empty()) {
        return false;
    }
    for (const auto& pair : M_str_pairs) {
        const ParamPtr param = param_map.findLongName(pair.first);
        // A missing entry or a refused value costs one line and does not stop the loop or change
        // the result.
        if (!param || !param->analyze(pair.second)) {
            std::cerr << "***ERROR*** RCSSParamParser. "
                      << "unknown parameter name or invalid value. name=[" << pair.first
                      << "] value=[" << pair.second << "]" << std::endl;
        }
    }
    return true;
}

std::string to_rcss_param_message(const std::string& name, const ParamMap& param_map)
{
    std::ostringstream os;
    // The classic locale keeps grouping marks and decimal commas out of the numbers.
    os.imbue(std::locale::classic());
    os << '(' << name << ' ';
    for (const auto& entry : param_map.longNameMap()) {
        os << '(' << entry.first << ' ';
        entry.second->printValue(os);
        os << ')';
    }
    os << ')';
    return os.str();
}

}  // namespace vorn
