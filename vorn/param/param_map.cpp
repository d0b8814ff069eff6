/*
 * Implements the typed option entries and the group that holds them. Each entry points at a
 * caller's variable and writes value text into it in analyze: ints and doubles go through
 * lexical_cast, strings are copied as given, and booleans and switches take fixed word pairs,
 * inverted when negate is set. The Registrar overloads pick the entry type from the pointer type
 * or wrapper and pass the new entry to ParamMap::add, which checks its names before storing it in
 * registration order and in the long and short name maps. printHelp and printValues walk the
 * entries in that order.
 */
#include <vorn/param/param_map.h>

#include <vorn/param/lexical_cast.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

namespace vorn {

namespace {

// Line width the help text wraps descriptions at.
constexpr std::size_t HELP_WIDTH = 80;
// Smallest width of the option column of the help text.
constexpr std::size_t MIN_OPTION_WIDTH = 22;

bool is_true(const std::string& s)
{
    // Exact, case-sensitive matches: "True" or "ON" is neither true nor false and gets refused.
    return s == "true" || s == "on" || s == "1" || s == "yes";
}

bool is_false(const std::string& s)
{
    return s == "false" || s == "off" || s == "0" || s == "no";
}

void report_bad_cast(const std::string& value_str)
{
    std::cerr << LEXICAL_CAST_ERROR << "  [" << value_str << "]" << std::endl;
}

// Stores a boolean word in *value_ptr (inverted when negate); any other text is refused with
// an error line naming the entry's kind.
bool store_boolean_word(const std::string& value_str, bool negate, const char* kind,
                        bool* value_ptr)
{
    // With negate set the stored value is inverted: "yes" stores false and "no" stores true.
    if (is_true(value_str)) {
        *value_ptr = !negate;
        return true;
    }
    if (is_false(value_str)) {
        *value_ptr = negate;
        return true;
    }
    std::cerr << __FILE__ << ':' << __LINE__ << " ***ERROR*** Unexpected value string: type "
              << kind << ". [" << value_str << "]" << std::endl;
    return false;
}

// Splits at every white-space character; neighbouring separators leave empty words.
std::vector<std::string> split_words(const std::string& text)
{
    // Starts with one empty word, so empty text gives one empty word and "a  b" gives "a", "",
    // "b"; printHelp writes each empty word as an extra blank.
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            words.emplace_back();
        } else {
            words.back().push_back(c);
        }
    }
    return words;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ParamEntity::ParamEntity(const std::string& long_name, const std::string& short_name,
                         const char* description)
    : M_long_name(long_name), M_short_name(short_name),
      M_description(description ? description : "")
{
}

// Gives, for example, "--port [ -p ] <Value>"; switches leave out "<Value>" because they need no
// value word.
std::ostream& ParamEntity::printFormat(std::ostream& os) const
{
    os << "--" << M_long_name;
    if (!M_short_name.empty()) {
        os << " [ -" << M_short_name << " ]";
    }
    if (!isSwitch()) {
        os << " <Value>";
    }
    return os;
}

// ---------------------------------------------------------------------------------------------

template <>
bool ParamGeneric<int>::analyze(const std::string& value_str)
{
    // lexical_cast leaves the variable untouched when it refuses the text, so a bad value keeps
    // the earlier one.
    if (!lexical_cast(value_str, *M_value_ptr)) {
        report_bad_cast(value_str);
        return false;
    }
    return true;
}

template <>
std::ostream& ParamGeneric<int>::printValue(std::ostream& os) const
{
    return os << *M_value_ptr;
}

template <>
bool ParamGeneric<double>::analyze(const std::string& value_str)
{
    // Refuses infinity, not-a-number and overflow, while a value too small to represent is
    // accepted as zero or a subnormal.
    if (!lexical_cast(value_str, *M_value_ptr)) {
        report_bad_cast(value_str);
        return false;
    }
    return true;
}

template <>
std::ostream& ParamGeneric<double>::printValue(std::ostream& os) const
{
    // Uses the stream's current formatting, so the number of digits shown follows its precision.
    return os << *M_value_ptr;
}

template <>
bool ParamGeneric<std::string>::analyze(const std::string& value_str)
{
    *M_value_ptr = value_str;
    return true;
}

template <>
std::ostream& ParamGeneric<std::string>::printValue(std::ostream& os) const
{
    // Quotes make an empty or blank-padded value visible.
    return os << '"' << *M_value_ptr << '"';
}

bool ParamGeneric<bool>::analyze(const std::string& value_str)
{
    // Unlike a switch, a bool entry refuses empty text, so it needs a value word.
    if (value_str.empty()) {
        return false;
    }
    return store_boolean_word(value_str, M_negate, "bool", M_value_ptr);
}

std::ostream& ParamGeneric<bool>::printValue(std::ostream& os) const
{
    // Inverts again under negate so the word printed is one analyze would turn back into the
    // stored value; boolalpha stays set on os afterwards.
    return os << std::boolalpha << (M_negate ? !*M_value_ptr : *M_value_ptr);
}

// ---------------------------------------------------------------------------------------------

bool ParamSwitch::analyze(const std::string& value_str)
{
    // Empty text, which is what a switch on the command line gets, means on: true is stored, or
    // false under negate.
    if (value_str.empty()) {
        *M_value_ptr = !M_negate;
        return true;
    }
    return store_boolean_word(value_str, M_negate, "switch", M_value_ptr);
}

std::ostream& ParamSwitch::printValue(std::ostream& os) const
{
    // Same inversion as the bool entry, shown as on or off.
    const bool on = M_negate ? !*M_value_ptr : *M_value_ptr;
    return os << (on ? "on" : "off");
}

// ---------------------------------------------------------------------------------------------

bool LongNamePredicate::operator()(const ParamPtr& param) const
{
    // Null entries never match.
    return param && param->longName() == name_;
}

// ---------------------------------------------------------------------------------------------

namespace {

void report_null_pointer(const std::string& long_name)
{
    std::cerr << "***ERROR*** detected null pointer for the option " << long_name << std::endl;
}

template <typename Entry, typename T>
ParamMap::Registrar& register_entry(ParamMap& param_map, const std::string& long_name,
                                    const std::string& short_name, T* value_ptr,
                                    const char* description, bool negate)
{
    // A null variable pointer registers nothing; the registrar is still returned so chained
    // registrations go on.
    if (!value_ptr) {
        report_null_pointer(long_name);
        return param_map.add();
    }
    // Unlike register_value, this forwards negate, which the bool and switch entries take.
    return param_map.add(
        std::make_shared<Entry>(long_name, short_name, value_ptr, description, negate));
}

template <typename T>
ParamMap::Registrar& register_value(ParamMap& param_map, const std::string& long_name,
                                    const std::string& short_name, T* value_ptr,
                                    const char* description)
{
    if (!value_ptr) {
        report_null_pointer(long_name);
        return param_map.add();
    }
    return param_map.add(
        std::make_shared<ParamGeneric<T>>(long_name, short_name, value_ptr, description));
}

}  // namespace

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     int* value_ptr, const char* description)
{
    return register_value(M_param_map, long_name, short_name, value_ptr, description);
}

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     double* value_ptr,
                                                     const char* description)
{
    return register_value(M_param_map, long_name, short_name, value_ptr, description);
}

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     bool* value_ptr, const char* description)
{
    // A plain bool pointer gives a bool entry that needs a word value and is not inverted.
    return register_entry<ParamGeneric<bool>>(M_param_map, long_name, short_name, value_ptr,
                                              description, false);
}

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     std::string* value_ptr,
                                                     const char* description)
{
    return register_value(M_param_map, long_name, short_name, value_ptr, description);
}

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     const BoolSwitch& value,
                                                     const char* description)
{
    // BoolSwitch gives a switch, which can also stand alone without a value.
    return register_entry<ParamSwitch>(M_param_map, long_name, short_name, value.ptr_,
                                       description, false);
}

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     const NegateBool& value,
                                                     const char* description)
{
    // NegateBool gives a bool entry storing the opposite of the word given.
    return register_entry<ParamGeneric<bool>>(M_param_map, long_name, short_name, value.ptr_,
                                              description, true);
}

ParamMap::Registrar& ParamMap::Registrar::operator()(const std::string& long_name,
                                                     const std::string& short_name,
                                                     const NegateSwitch& value,
                                                     const char* description)
{
    // NegateSwitch gives a switch that stores false when given alone.
    return register_entry<ParamSwitch>(M_param_map, long_name, short_name, value.ptr_,
                                       description, true);
}

// ---------------------------------------------------------------------------------------------

ParamMap::ParamMap(const std::string& group_name)
    : M_registrar(*this), M_group_name(group_name)
{
}

ParamMap::Registrar& ParamMap::add(ParamPtr param)
{
    // Every refusal below writes one error line, stores nothing and still returns the registrar,
    // so a chain of registrations goes on past it.
    if (!param) {
        std::cerr << __FILE__ << ':' << __LINE__ << " ***ERROR*** ParamMap::add(). "
                  << "detected null ParamPtr." << std::endl;
        return M_registrar;
    }

    const std::string& long_name = param->longName();
    const std::string& short_name = param->shortName();

    if (long_name.empty()) {
        std::cerr << __FILE__ << ':' << __LINE__ << " ***ERROR*** ParamMap::add(). "
                  << "Empty parameter name! parameter was not registered." << std::endl;
        return M_registrar;
    }

    // '=' is refused in names because the command line parser splits "-name=value" words at the
    // first '='.
    if (long_name.find('=') != std::string::npos
        || short_name.find('=') != std::string::npos) {
        std::cerr << " ***ERROR*** "
                  << " the option name [" << long_name << "] or [" << short_name
                  << "] contains an illegal character '='." << std::endl;
        return M_registrar;
    }

    if (long_name == "-" || short_name == "-") {
        std::cerr << " ***ERROR*** "
                  << " '-' cannot be used as the option name." << std::endl;
        return M_registrar;
    }

    // Both maps are checked, so a clash on either name rejects the whole entry and the first
    // registration stays; several entries may share an empty short name.
    if (M_long_name_map.count(long_name) != 0
        || (!short_name.empty() && M_short_name_map.count(short_name) != 0)) {
        std::cerr << " ***ERROR*** "
                  << " the option name [" << long_name << "] or [" << short_name
                  << "] has already been registered." << std::endl;
        return M_registrar;
    }

    // The list keeps registration order for help and value output, the maps give lookup by name,
    // and all three hold the same shared entry.
    M_parameters.push_back(param);
    M_long_name_map[long_name] = param;
    if (!short_name.empty()) {
        M_short_name_map[short_name] = param;
    }
    return M_registrar;
}

void ParamMap::remove(const std::string& long_name)
{
    // An unknown long name leaves the list unchanged and returns below.
    M_parameters.erase(std::remove_if(M_parameters.begin(), M_parameters.end(),
                                      LongNamePredicate(long_name)),
                       M_parameters.end());

    const auto it = M_long_name_map.find(long_name);
    if (it == M_long_name_map.end()) {
        return;
    }
    const std::string& short_name = it->second->shortName();
    if (!short_name.empty()) {
        // Erased before the long-name entry because short_name refers into the entry, which that
        // map may be the last to own.
        M_short_name_map.erase(short_name);
    }
    M_long_name_map.erase(it);
}

ParamPtr ParamMap::findLongName(const std::string& long_name) const
{
    const auto it = M_long_name_map.find(long_name);
    // An empty pointer for unknown names lets a parser pass the option over for another group.
    return it == M_long_name_map.end() ? ParamPtr() : it->second;
}

ParamPtr ParamMap::findShortName(const std::string& short_name) const
{
    const auto it = M_short_name_map.find(short_name);
    return it == M_short_name_map.end() ? ParamPtr() : it->second;
}

std::ostream& ParamMap::printHelp(std::ostream& os, bool with_default) const
{
    // The group heading, indented one blank, is written only when the group has a name.
    os << '\n';
    if (!M_group_name.empty()) {
        os << ' ' << M_group_name << ":\n";
    }

    std::vector<std::string> option_lines;
    option_lines.reserve(M_parameters.size());
    // The option column is as wide as the longest option line, at least MIN_OPTION_WIDTH, and
    // descriptions start one past it. Example: lines of 15 and 30 characters give column 31, so
    // the first line gets 16 blanks.
    std::size_t longest = MIN_OPTION_WIDTH;
    for (const ParamPtr& param : M_parameters) {
        std::ostringstream line;
        line << "  ";
        param->printFormat(line);
        // Shows the variable's current value in the form printValue writes it.
        if (with_default) {
            line << " (=";
            param->printValue(line);
            line << ')';
        }
        option_lines.push_back(line.str());
        longest = std::max(longest, option_lines.back().size());
    }
    const std::size_t desc_col = longest + 1;

    for (std::size_t i = 0; i < M_parameters.size(); ++i) {
        const std::string& line = option_lines[i];
        os << line;
        const std::string& description = M_parameters[i]->description();
        if (!description.empty()) {
            // The column is beyond every option line, so at least one blank is written.
            os << std::string(desc_col - line.size(), ' ');
            std::size_t col = desc_col;
            for (const std::string& word : split_words(description)) {
                // A word moves to a new line only when the line already holds a word and the word
                // would pass HELP_WIDTH, so a longer word stands alone. Example: with column 31,
                // col 75 and a 6-letter word give 81, so it starts a new line indented 31 blanks.
                if (col > desc_col && col + word.size() > HELP_WIDTH) {
                    os << '\n' << std::string(desc_col, ' ');
                    col = desc_col;
                }
                os << word << ' ';
                // The blank written after each word is counted too.
                col += word.size() + 1;
            }
        }
        os << '\n';
    }
    return os << std::flush;
}

std::ostream& ParamMap::printValues(std::ostream& os) const
{
    for (const ParamPtr& param : M_parameters) {
        // One name and value per line, separated by a tab, in registration order.
        os << param->longName() << '\t';
        param->printValue(os);
        os << '\n';
    }
    return os << std::flush;
}

}  // namespace vorn
