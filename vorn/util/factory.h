#ifndef VORN_UTIL_FACTORY_H
#define VORN_UTIL_FACTORY_H

// A registry of creators by name: each name holds a stack of creators, the top one answers, and
// an AutoReger registers a creator for as long as it lives. Formation kinds and player roles
// register themselves through it during static initialisation; the registry itself is meant to
// be a function-local static of its user, so it exists before the first registration.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rcss {

/// Base of the registration holders; destroying a holder undoes its registration.
class RegHolderImpl {
public:
    RegHolderImpl() = default;
    virtual ~RegHolderImpl() = default;

    RegHolderImpl(const RegHolderImpl&) = delete;
    RegHolderImpl& operator=(const RegHolderImpl&) = delete;
};

/// Owning pointer to a registration holder.
using RegHolder = std::unique_ptr<RegHolderImpl>;

template <typename Of, typename OfKey = std::string, typename Compare = std::less<OfKey>>
class Factory;

/// Registers a creator in a factory at construction and deregisters it at destruction.
template <typename Of, typename OfKey = std::string, typename Compare = std::less<OfKey>>
class AutoReger : public RegHolderImpl {
public:
    using FactoryType = Factory<Of, OfKey, Compare>;

    AutoReger(FactoryType& factory, const Of& of, const OfKey& key)
        : M_factory(factory),
          M_key(key)
    {
        M_factory.reg(of, M_key);
    }

    ~AutoReger() override { M_factory.dereg(M_key); }

private:
    FactoryType& M_factory;
    OfKey M_key;
};

template <typename Of, typename OfKey, typename Compare>
class Factory {
public:
    using Stack = std::vector<Of>;
    using Map = std::map<OfKey, Stack, Compare>;

    Factory() = default;
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    /// Pushes of onto the stack of key, creating the entry.
    void reg(const Of& of, const OfKey& key) { M_map[key].push_back(of); }

    /// Pops the top of key's stack and erases the entry once its stack is empty; nothing for an
    /// unknown key.
    void dereg(const OfKey& key)
    {
        const typename Map::iterator it = M_map.find(key);
        if (it == M_map.end()) {
            return;
        }
        if (!it->second.empty()) {
            it->second.pop_back();
        }
        if (it->second.empty()) {
            M_map.erase(it);
        }
    }

    /// Copies the top creator of key into out; false (out unchanged) for an unknown key.
    bool getCreator(Of& out, const OfKey& key) const
    {
        const typename Map::const_iterator it = M_map.find(key);
        if (it == M_map.end() || it->second.empty()) {
            return false;
        }
        out = it->second.back();
        return true;
    }

    /// Registers of under key and returns the holder whose destruction deregisters it.
    RegHolder autoReg(const Of& of, const OfKey& key)
    {
        return RegHolder(new AutoReger<Of, OfKey, Compare>(*this, of, key));
    }

    /// The registered keys with their stacks, in key order.
    const Map& entries() const { return M_map; }

private:
    Map M_map;
};

}  // namespace rcss

#endif
