#include <vorn/common/player_type_set.h>

#include <vorn/common/player_param.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>

namespace vorn {

PlayerTypeSet::PlayerTypeSet() : M_dummy_type()
{
    resetDefaultType();
}

PlayerTypeSet& PlayerTypeSet::instance()
{
    static PlayerTypeSet s_instance;
    return s_instance;
}

const PlayerType* PlayerTypeSet::get(const int id) const
{
    if (id == Hetero_Unknown) {
        return &M_dummy_type;
    }
    const auto it = M_player_type_map.find(id);
    if (it == M_player_type_map.end()) {
        std::cerr << "PlayerTypeSet: get : player type id error " << id << std::endl;
        return nullptr;
    }
    return &it->second;
}

void PlayerTypeSet::insert(const PlayerType& param)
{
    // A type whose id could not be read is held under -1, where get() answers the stand-in,
    // and takes a slot all the same.
    // A server offering no types still has the default one.
    const std::size_t player_types
        = static_cast<std::size_t>(std::max(1, PlayerParam::i().playerTypes()));
    if (M_player_type_map.size() >= player_types) {
        std::cerr << "# of player type over flow" << std::endl;
        return;
    }

    M_player_type_map.emplace(param.id(), param);
    if (M_player_type_map.size() == player_types) {
        createDummyType();
    }
}

void PlayerTypeSet::resetDefaultType()
{
    const PlayerType default_type;
    const auto it = M_player_type_map.find(Hetero_Default);
    if (it != M_player_type_map.end()) {
        it->second = default_type;
    } else {
        insert(default_type);
    }
    M_dummy_type = default_type;
}

void PlayerTypeSet::reset()
{
    for (auto it = M_player_type_map.begin(); it != M_player_type_map.end();) {
        // erase returns the next iterator, so only the kept default entry needs an explicit step.
        it = (it->first == Hetero_Default) ? std::next(it) : M_player_type_map.erase(it);
    }
    resetDefaultType();
}

void PlayerTypeSet::createDummyType()
{
    for (const auto& entry : M_player_type_map) {
        const PlayerType& type = entry.second;
        const double diff = type.realSpeedMax() - M_dummy_type.realSpeedMax();
        if (diff > 0.0
            || (std::fabs(diff) < 0.01
                && type.cyclesToReachMaxSpeed() < M_dummy_type.cyclesToReachMaxSpeed())) {
            M_dummy_type = type;
        }
    }
}

std::ostream& PlayerTypeSet::print(std::ostream& os) const
{
    os << "All Player Types: n";
    for (const auto& entry : M_player_type_map) {
        entry.second.print(os);
    }
    return os;
}

}  // namespace vorn
