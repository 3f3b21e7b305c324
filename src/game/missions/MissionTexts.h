#pragma once
// The mission text of each level, shown in the briefing. Exact, including the spaces at their ends and the
// doubled spaces inside; where a text names a number of zombies it is the level's kill target.

#include <array>
#include <string_view>

namespace MissionTexts {

inline constexpr std::array<std::string_view, 20> kByLevel = {
    "Shoot 2 Zombies with your Sniper.",
    "Use Your Sniper skills and shoot 3 zombies ",
    "Use Your Sniper skills and shoot 4 zombies",
    "Shoot down 5 zombies with your snipper skills",
    "Use Your Sniper skills and shoot 6 zombies",
    "Shoot down 5 Zombies  ",
    "Shoot down 6 zombies",
    "Kill  7 zombies before they attack more people.",
    "Now you are one of the survivors.Kill  8 zombies before they attack more people. ",
    "Shoot down 10 zombies ",
    "Shoot down zombies before they attack at school.",
    "Repel Zombies attack at hospital. ",
    "Kill Zombies before they reach at Restaurant.",
    "Clear School from Zombies. ",
    "Rescue People in Restaurant by shooting Zombies ",
    "Zombies attacked at Hospital. Kill and save lives of people ",
    "A deadly virus turned humans into zombies. Now you are one of the survivors.Kill zombies before they attack "
    "more people.",
    "Zombies are coming to attack you. Kill 7 zombies",
    "Zombies attacked at city. Kill and save lives of people.",
    " Zombies are coming to attack you. Kill 8 zombies",
};

// The text of a level 1 to 20; empty for any other number.
constexpr std::string_view forLevel(int level) {
    return level >= 1 && level <= 20 ? kByLevel[static_cast<std::size_t>(level - 1)] : std::string_view{};
}

}  // namespace MissionTexts
