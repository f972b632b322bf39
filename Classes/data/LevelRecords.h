#pragma once

#include <string>

// A bubble kind the shooter may offer in a level ("ObjChance" of a level file).
struct ObjChance {
    std::string Key;
    int P = 0;
    bool used = false;  // run time only: set by the ready-bubble draw
};

// A bubble placed on the board at the start ("bubble"); x is the row, y the column.
struct LEVELDATA {
    std::string key = "N";
    int x = 0;
    int y = 0;
    int T = 0;
    int I = 0;
    int C = 0;
    std::string F = "N";  // top piece laid over the bubble, "N" for none
};

// A top piece placed on the board ("sub").
struct UPATA {
    std::string key;
    int x = 0;
    int y = 0;
    int T = 0;
};

// A bottom piece placed under a board cell ("tile").
struct DOWNDATA {
    std::string key;
    int x = 0;
    int y = 0;
    int T = 0;
};

// One level of the level map ("qam_CSV/qam_Point.csv").
struct UserLevelData {
    int level = 0;
    float x = 0.f;
    float y = 0.f;
    int value4 = 0;
    int page = 0;
};
