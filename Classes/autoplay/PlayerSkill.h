#pragma once

// How well the autoplay player plays.
struct PlayerSkill {
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 3;

    int level = kHighest;
    // Standard deviation of the error in every aim, in radians.
    float aimNoise = 0;
    // Aims off the side walls as well as straight at the board.
    bool bankShots = true;
    // Swaps the launcher's two bubbles when the other one does better.
    bool swaps = true;
    // Spends the skills the player owns on a shot that is worth it.
    bool skills = true;
    // Weighs each shot with the best the bubble after it can do on the board it leaves.
    bool lookAhead = true;
    // Directions tried across the launcher's range.
    int directions = 160;

    // 1: a casual player, a little off in its aim, taking the best shot it sees straight ahead;
    // 2: a careful one, aiming true and off the walls, and swapping; 3: one that also looks a shot
    // ahead and spends its skills. Other levels are brought into range.
    static PlayerSkill forLevel(int level) {
        PlayerSkill skill;
        skill.level = level < kLowest ? kLowest : level > kHighest ? kHighest : level;
        skill.aimNoise = skill.level == 1 ? 0.02f : 0;
        skill.bankShots = skill.level >= 2;
        skill.swaps = skill.level >= 2;
        skill.skills = skill.level >= 3;
        skill.lookAhead = skill.level >= 3;
        skill.directions = skill.level == 1 ? 96 : 128;
        return skill;
    }
};
