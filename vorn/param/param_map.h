#ifndef VORN_PARAM_PARAM_MAP_H
#define VORN_PARAM_PARAM_MAP_H

// Named options: an entry binds one program variable to a long name, an optional short name
// and a help text; a ParamMap is one captioned group of entries, filled by the parsers.

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

/// One option entry bound to a variable that must outlive it.
class ParamEntity {
private:
    std::string M_long_name;
    std::string M_short_name;
    std::string M_description;

public:
    /// Entry with these names; a null description is taken as empty.
    ParamEntity(const std::string& long_name, const std::string& short_name,
                const char* description);
    virtual ~ParamEntity() = default;

    ParamEntity(const ParamEntity&) = delete;
    ParamEntity& operator=(const ParamEntity&) = delete;

    /// The long name ("--name" on the command line, bare in files and server messages).
    const std::string& longName() const { return M_long_name; }
    /// The short name ("-n" on the command line); empty when the option has none.
    const std::string& shortName() const { return M_short_name; }
    /// The help text; may be empty.
    const std::string& description() const { return M_description; }

    /// True only for switches, which take no value on the command line.
    virtual bool isSwitch() const { return false; }
    /// True after storing the parsed text in the variable; false (variable unchanged, an
    /// error line on the standard error stream when the text is unacceptable) otherwise.
    virtual bool analyze(const std::string& value_str) = 0;
    /// Writes the usage form "--long [ -s ] <Value>" (no " <Value>" for switches); returns os.
    virtual std::ostream& printFormat(std::ostream& os) const;
    /// Writes the variable's current value; returns os.
    virtual std::ostream& printValue(std::ostream& os) const = 0;
};

/// Shared handle to an option entry.
using ParamPtr = std::shared_ptr<ParamEntity>;

/// Entry for a value option of type int, double or std::string.
template <typename T>
class ParamGeneric : public ParamEntity {
private:
    T* M_value_ptr;

public:
    /// Entry bound to *value_ptr, which must not be null.
    ParamGeneric(const std::string& long_name, const std::string& short_name, T* value_ptr,
                 const char* description)
        : ParamEntity(long_name, short_name, description), M_value_ptr(value_ptr)
    {
    }

    /// int, double: true for a whole finite number, else false with the conversion error
    /// line; std::string: always true, the text is stored unchanged.
    bool analyze(const std::string& value_str) override;
    /// int and double as the stream formats them; a string between double quotes.
    std::ostream& printValue(std::ostream& os) const override;
};

// The value kinds are defined in param_map.cpp.
template <>
bool ParamGeneric<int>::analyze(const std::string& value_str);
template <>
std::ostream& ParamGeneric<int>::printValue(std::ostream& os) const;
template <>
bool ParamGeneric<double>::analyze(const std::string& value_str);
template <>
std::ostream& ParamGeneric<double>::printValue(std::ostream& os) const;
template <>
bool ParamGeneric<std::string>::analyze(const std::string& value_str);
template <>
std::ostream& ParamGeneric<std::string>::printValue(std::ostream& os) const;

/// Entry for a bool option that takes a boolean word as its value.
template <>
class ParamGeneric<bool> : public ParamEntity {
private:
    const bool M_negate;
    bool* M_value_ptr;

public:
    /// Entry bound to *value_ptr (not null); a negated entry stores and prints the inverse.
    ParamGeneric(const std::string& long_name, const std::string& short_name, bool* value_ptr,
                 const char* description, bool negate = false)
        : ParamEntity(long_name, short_name, description), M_negate(negate),
          M_value_ptr(value_ptr)
    {
    }

    /// True after storing a boolean word; false without a message for the empty text and
    /// false with an error line for any other text.
    bool analyze(const std::string& value_str) override;
    /// Writes "true" or "false" and leaves the stream in alphabetic-boolean mode.
    std::ostream& printValue(std::ostream& os) const override;
};

/// Entry for a switch: set by its bare name, or given a boolean word.
class ParamSwitch : public ParamEntity {
private:
    const bool M_negate;
    bool* M_value_ptr;

public:
    /// Entry bound to *value_ptr (not null); a negated switch stores and prints the inverse.
    ParamSwitch(const std::string& long_name, const std::string& short_name, bool* value_ptr,
                const char* description, bool negate = false)
        : ParamEntity(long_name, short_name, description), M_negate(negate),
          M_value_ptr(value_ptr)
    {
    }

    /// Always true.
    bool isSwitch() const override { return true; }
    /// True for the empty text (sets the switch) or a boolean word; false with an error line
    /// for any other text.
    bool analyze(const std::string& value_str) override;
    /// Writes "on" or "off".
    std::ostream& printValue(std::ostream& os) const override;
};

/// Registers a bool variable as a switch.
struct BoolSwitch {
    bool* ptr_;
    /// Wraps ptr (a null pointer is refused when registering).
    explicit BoolSwitch(bool* ptr) : ptr_(ptr) {}
};

/// Registers a bool variable as a negated bool option.
struct NegateBool {
    bool* ptr_;
    /// Wraps ptr (a null pointer is refused when registering).
    explicit NegateBool(bool* ptr) : ptr_(ptr) {}
};

/// Registers a bool variable as a negated switch.
struct NegateSwitch {
    bool* ptr_;
    /// Wraps ptr (a null pointer is refused when registering).
    explicit NegateSwitch(bool* ptr) : ptr_(ptr) {}
    /// Takes over the pointer of a switch wrapper.
    NegateSwitch(const BoolSwitch& s) : ptr_(s.ptr_) {}
};

/// True for an entry whose long name equals name_.
struct LongNamePredicate {
    std::string name_;
    /// Predicate for the long name name.
    explicit LongNamePredicate(const std::string& name) : name_(name) {}
    /// True when param is not empty and its long name equals name_.
    bool operator()(const ParamPtr& param) const;
};

/// One captioned group of options, in registration order and indexed by long and short name.
class ParamMap {
public:
    /// Adds entries to its group, returning itself so registrations can be chained.
    class Registrar {
    private:
        ParamMap& M_param_map;

    public:
        /// Registrar adding to param_map.
        explicit Registrar(ParamMap& param_map) : M_param_map(param_map) {}

        /// Registers an int option; a null pointer is refused with an error line.
        Registrar& operator()(const std::string& long_name, const std::string& short_name,
                              int* value_ptr, const char* description);
        /// Registers a double option; a null pointer is refused with an error line.
        Registrar& operator()(const std::string& long_name, const std::string& short_name,
                              double* value_ptr, const char* description);
        /// Registers a bool option; a null pointer is refused with an error line.
        Registrar& operator()(const std::string& long_name, const std::string& short_name,
                              bool* value_ptr, const char* description);
        /// Registers a string option; a null pointer is refused with an error line.
        Registrar& operator()(const std::string& long_name, const std::string& short_name,
                              std::string* value_ptr, const char* description);
        /// Registers a switch; a null pointer is refused with an error line.
        Registrar& operator()(const std::string& long_name, const std::string& short_name,
                              const BoolSwitch& value, const char* description);
        /// Registers a negated bool option; a null pointer is refused with an error line.
        Registrar& operator()(const std::string& long_name, const std::string& short_name,
                              const NegateBool& value, const char* description);
        /// Registers a negated switch; a null pointer is refused with an error line.
        Registrar& operator()(const std::string& long_name, const std::string& short_name,
                              const NegateSwitch& value, const char* description);
    };

private:
    Registrar M_registrar;
    std::string M_group_name;
    std::vector<ParamPtr> M_parameters;
    std::map<std::string, ParamPtr> M_long_name_map;
    std::map<std::string, ParamPtr> M_short_name_map;

public:
    /// Empty group with this caption (may be empty).
    explicit ParamMap(const std::string& group_name);

    // The registrar refers to its own group: a copy would add to the original.
    ParamMap(const ParamMap&) = delete;
    ParamMap& operator=(const ParamMap&) = delete;

    /// The caption printed above the help.
    const std::string& groupName() const { return M_group_name; }
    /// The entries in registration order.
    const std::vector<ParamPtr>& parameters() const { return M_parameters; }
    /// The entries by long name.
    const std::map<std::string, ParamPtr>& longNameMap() const { return M_long_name_map; }
    /// The entries by short name (only those that have one).
    const std::map<std::string, ParamPtr>& shortNameMap() const { return M_short_name_map; }

    /// The group's registrar, for chained registration.
    Registrar& add() { return M_registrar; }
    /// Inserts param unless it is empty, has an empty or illegal name or a name already taken
    /// (then one error line and no change); returns the registrar either way.
    Registrar& add(ParamPtr param);
    /// Removes the entry of this long name; does nothing when the name is unknown.
    void remove(const std::string& long_name);

    /// The entry with exactly this long name, or an empty pointer.
    ParamPtr findLongName(const std::string& long_name) const;
    /// The entry with exactly this short name, or an empty pointer (also for "").
    ParamPtr findShortName(const std::string& short_name) const;

    /// Writes the caption and one help entry per option (current values when with_default);
    /// returns os, flushed. An empty group writes only its caption.
    std::ostream& printHelp(std::ostream& os, bool with_default) const;
    /// Writes "long name<TAB>value" per entry in registration order; returns os, flushed.
    std::ostream& printValues(std::ostream& os) const;
};

}  // namespace vorn

#endif
