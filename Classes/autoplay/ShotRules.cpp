#include "autoplay/ShotRules.h"

#include <algorithm>

#include "board/BoardGrid.h"
#include "board/BubbleKinds.h"

namespace {

constexpr int kRainbowReach = 10;  // rows above the lowest row

bool popsInPlace(int code) {
    return code == kAirKind || code == kRockKind || code == kBlackHoleKind || code == kCatKind ||
           code == kGemKind;
}

int popPoints(int code) {
    switch (code) {
        case kPlainKind:
            return 5;
        case kAirKind:
            return 20;
        case kBlackHoleKind:
            return 300;
        default:
            return 0;
    }
}

std::size_t slotOf(const RowCol& cell) {
    return static_cast<std::size_t>(cell.row * kBoardColumns + cell.col);
}

}  // namespace

// One shot being played out on the board, in the rules' working space.
class ShotPlay {
  public:
    ShotPlay(PlanBoard& board, int kind, ShotRules& rules) : board_(board), kind_(kind), rules_(rules) {
        rules_.removed_.clear();
    }

    ShotEffect& effect() { return effect_; }

    void pop(const RowCol& cell) {
        if (!IsValidPos(cell.row, cell.col) || board_.isEmpty(cell.row, cell.col)) return;
        const PlanCell popped = board_.at(cell);
        const PlanKind& kind = board_.kind(popped.kind);
        if ((board_.goal == GoalKind::Bubbles && kind.goalItem) ||
            (board_.goal == GoalKind::Gems && kind.code == kGemKind && popped.gemCentre)) {
            ++effect_.goalItems;
        }
        effect_.points += popPoints(kind.code);
        ++effect_.popped;
        board_.clear(cell);
        rules_.removed_.push_back(cell);
        // What the pop sets off once it happens: a plain bubble takes the rocks beside it and the
        // clouds off its neighbours; a lightning bubble clears its row.
        if (kind.code == kPlainKind) {
            forEachNeighbour(cell, [this](const RowCol& around) {
                const PlanCell& other = board_.at(around);
                if (other.empty()) return;
                if (other.cloud) board_.change(around).cloud = false;
                if (board_.kind(other.kind).code == kRockKind) pop(around);
            });
        } else if (kind.code == kLightningKind) {
            fireRow(cell.row);
        }
    }

    void fireRow(int row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            const PlanCell& cell = board_.at(row, col);
            if (!cell.empty() && cell.body) pop(RowCol(row, col));
        }
    }

    // Everything no longer hanging from row 0 falls, or pops where it hangs. Only what hung next
    // to a cell that was emptied can have come loose: those bubbles are followed, upwards first,
    // until they reach row 0 or run out.
    void drop() {
        // The shot itself hangs from whatever it touches; fixed where nothing holds it, it falls.
        if (placed_.row > 0 && !board_.isEmpty(placed_.row, placed_.col)) {
            bool touching = false;
            forEachNeighbour(placed_, [&](const RowCol& around) {
                touching = touching || !board_.isEmpty(around.row, around.col);
            });
            if (!touching) rules_.removed_.push_back(placed_);
        }
        while (!rules_.removed_.empty()) {
            std::vector<RowCol> seeds;
            seeds.swap(rules_.removed_);
            findLoose(seeds);
            bool fired = false;
            for (const RowCol& cell : rules_.loose_) {
                if (board_.isEmpty(cell.row, cell.col)) continue;
                const int code = board_.kindAt(cell).code;
                if (code == kLightningKind) {
                    // Its row goes, and what hangs from what is left is worked out again.
                    pop(cell);
                    fired = true;
                    break;
                }
                if (popsInPlace(code)) {
                    pop(cell);
                } else {
                    // Bubbles of the goal's kind count only when they pop: fallen, they are lost to it.
                    if (board_.goal == GoalKind::Bubbles && board_.kindAt(cell).goalItem)
                        ++effect_.goalItemsLost;
                    board_.clear(cell);
                    ++effect_.fallen;
                    effect_.points += ShotRules::kFallPoints;
                }
            }
            // Pops in place loosen nothing more: they were loose already.
            if (!fired) rules_.removed_.clear();
        }
    }

    // Fixes the shot in its landing cell and plays out what follows. A shot that met a gem in
    // flight only pops its group there: its clouds and gems were the gem's business.
    void land(const RowCol& cell, bool metGem = false) {
        if (!IsValidPos(cell.row, cell.col) || !board_.isEmpty(cell.row, cell.col)) return;
        board_.place(cell, kind_, rules_.geometry_.getPosByRowAndCol(cell.row, cell.col));
        placed_ = cell;
        forEachNeighbour(cell, [this](const RowCol& around) {
            const PlanCell& other = board_.at(around);
            if (!other.empty() && board_.kind(other.kind).code == kLightningKind) fireRow(around.row);
        });
        if (!metGem) {
            forEachNeighbour(cell, [this](const RowCol& around) {
                if (!board_.isEmpty(around.row, around.col) && board_.at(around).cloud)
                    board_.change(around).cloud = false;
            });
        }
        popGroup(cell);
        if (!metGem) besideGem(cell);
        drop();
        effect_.landed = cell;
    }

    // The group of the shot's kind around the cell, the cell itself counted even when it has gone.
    void popGroup(const RowCol& start) {
        std::vector<RowCol>& group = rules_.group_;
        group.clear();
        const unsigned stamp = rules_.nextStamp();
        group.push_back(start);
        rules_.seen_[slotOf(start)] = stamp;
        for (std::size_t i = 0; i < group.size(); ++i) {
            forEachNeighbour(group[i], [&](const RowCol& around) {
                const PlanCell& other = board_.at(around);
                if (rules_.seen_[slotOf(around)] == stamp || other.empty() || other.kind != kind_) return;
                rules_.seen_[slotOf(around)] = stamp;
                group.push_back(around);
            });
        }
        if (group.size() < 3) return;
        effect_.cleared = true;
        for (const RowCol& cell : group) pop(cell);
    }

    // A bubble fixed beside a gem's part meets that gem.
    void besideGem(const RowCol& cell) {
        RowCol part(-1, -1);
        forEachNeighbour(cell, [&](const RowCol& around) {
            const PlanCell& other = board_.at(around);
            if (part.row < 0 && !other.empty() && board_.kind(other.kind).code == kGemKind) part = around;
        });
        if (part.row < 0) return;
        RowCol gem(-1, -1);
        forEachNeighbour(part, [&](const RowCol& around) {
            const PlanCell& other = board_.at(around);
            if (gem.row < 0 && !other.empty() && board_.kind(other.kind).code == kGemKind && other.gemCentre)
                gem = around;
        });
        if (gem.row >= 0) meetGem(gem, cell, false);
    }

    // A shot of the gem's colour breaks it with everything around it; another colour recolours
    // it, and a shot that met the gem in flight stays in its landing cell.
    void meetGem(const RowCol& gem, const RowCol& landing, bool inFlight) {
        if (board_.kind(kind_).colour == board_.at(gem).gemColour) {
            forEachNeighbour(gem, [this](const RowCol& around) { pop(around); });
            if (!inFlight) pop(landing);
            pop(gem);
            drop();
            return;
        }
        board_.change(gem).gemColour = static_cast<int8_t>(board_.kind(kind_).colour);
        if (inFlight) land(landing, true);
    }

    void blackHole(const RowCol& hole) {
        if (board_.at(hole).lives <= 1) {
            pop(hole);
            drop();
        } else {
            --board_.change(hole).lives;
        }
    }

  private:
    // The cells the emptied `seeds` leave hanging from nothing, in row-then-column order.
    void findLoose(const std::vector<RowCol>& seeds) {
        std::vector<RowCol>& loose = rules_.loose_;
        loose.clear();
        const unsigned stamp = rules_.nextStamp();
        std::vector<RowCol>& stack = rules_.stack_;
        std::vector<RowCol>& visited = rules_.group_;
        // A bubble nearer row 0 than every bubble emptied since the depths were measured still
        // hangs by its old way up: a search that reaches one has found a hold, on a tall board
        // long before row 0.
        unsigned short intact = ShotRules::kFarDepth;
        board_.forEachEmptied(
            [&](const RowCol& cell) { intact = std::min(intact, rules_.depth_[slotOf(cell)]); });
        const auto holds = [&](const RowCol& cell) {
            return cell.row == 0 || rules_.held_[slotOf(cell)] == stamp ||
                   rules_.depth_[slotOf(cell)] < intact;
        };
        for (const RowCol& seed : seeds) {
            RowCol around[6];
            const int n = neighboursOf(seed.row, seed.col, around);
            RowCol starts[7];
            std::copy(around, around + n, starts);
            int count = n;
            starts[count++] = seed;
            for (int i = 0; i < count; ++i) {
                const RowCol start = starts[i];
                if (board_.isEmpty(start.row, start.col) || rules_.seen_[slotOf(start)] == stamp) continue;
                stack.assign(1, start);
                visited.assign(1, start);
                rules_.seen_[slotOf(start)] = stamp;
                bool held = false;
                while (!stack.empty() && !held) {
                    const RowCol cell = stack.back();
                    stack.pop_back();
                    if (holds(cell)) {
                        held = true;
                        break;
                    }
                    RowCol around[6];
                    int n = neighboursOf(cell.row, cell.col, around);
                    // The neighbour nearest row 0 on the board as it was goes onto the stack last, so
                    // it is tried first: a bubble still held is found so along its old way up.
                    for (int a = 1; a < n; ++a) {
                        for (int b = a;
                             b > 0 && rules_.depth_[slotOf(around[b])] > rules_.depth_[slotOf(around[b - 1])];
                             --b)
                            std::swap(around[b], around[b - 1]);
                    }
                    for (int k = 0; k < n && !held; ++k) {
                        const RowCol next = around[k];
                        if (board_.isEmpty(next.row, next.col)) continue;
                        if (holds(next)) {
                            held = true;
                            break;
                        }
                        if (rules_.seen_[slotOf(next)] == stamp) continue;
                        rules_.seen_[slotOf(next)] = stamp;
                        visited.push_back(next);
                        stack.push_back(next);
                    }
                }
                if (held) {
                    for (const RowCol& cell : visited) rules_.held_[slotOf(cell)] = stamp;
                } else {
                    loose.insert(loose.end(), visited.begin(), visited.end());
                }
            }
        }
        std::sort(loose.begin(), loose.end(), [](const RowCol& a, const RowCol& b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
    }

    PlanBoard& board_;
    int kind_;
    ShotRules& rules_;
    ShotEffect effect_;
    RowCol placed_{-1, -1};
};

ShotRules::ShotRules(const BoardGrid& geometry) : geometry_(geometry) {
    seen_.fill(0);
    held_.fill(0);
    depth_.fill(kFarDepth);
}

void ShotRules::measureDepths(const PlanBoard& board) {
    depth_.fill(kFarDepth);
    std::vector<RowCol>& frontier = stack_;
    frontier.clear();
    for (int col = 0; col < columnsInRow(0); ++col) {
        if (board.isEmpty(0, col)) continue;
        depth_[static_cast<std::size_t>(col)] = 0;
        frontier.emplace_back(0, col);
    }
    for (std::size_t i = 0; i < frontier.size(); ++i) {
        const RowCol cell = frontier[i];
        const unsigned short next = static_cast<unsigned short>(depth_[slotOf(cell)] + 1);
        forEachNeighbour(cell, [&](const RowCol& around) {
            if (board.isEmpty(around.row, around.col) || depth_[slotOf(around)] != kFarDepth) return;
            depth_[slotOf(around)] = next;
            frontier.push_back(around);
        });
    }
    frontier.clear();
}

unsigned ShotRules::nextStamp() {
    if (++stamp_ == 0) {
        seen_.fill(0);
        held_.fill(0);
        stamp_ = 1;
    }
    return stamp_;
}

ShotEffect ShotRules::apply(PlanBoard& board, const ShotPath& path, int kind, ShotKind shot) {
    const int tilesBefore = board.freeTiles();
    ShotPlay play(board, kind, *this);
    const bool metBubble = path.meets == ShotPath::Meets::Bubble &&
                           IsValidPos(path.touched.row, path.touched.col) &&
                           !board.isEmpty(path.touched.row, path.touched.col);
    const int touchedCode = metBubble ? board.kindAt(path.touched).code : -1;
    switch (shot) {
        case ShotKind::Plain:
            for (int i = 0; i < path.passedCount; ++i) play.pop(path.passed[static_cast<std::size_t>(i)]);
            if (touchedCode == kBlackHoleKind) {
                play.blackHole(path.touched);
            } else if (touchedCode == kLightningKind) {
                play.fireRow(path.touched.row);
                play.drop();
            } else if (touchedCode == kGemKind) {
                play.meetGem(path.touched, path.landing, true);
            } else if (path.meets != ShotPath::Meets::Top) {
                play.land(path.landing);
            }
            // What the air it passed held comes down with the rest.
            play.drop();
            break;
        case ShotKind::Bomb:
            if (metBubble) {
                forEachNeighbour(path.landing, [&](const RowCol& around) {
                    if (!board.isEmpty(around.row, around.col) && board.kindAt(around).code != kGemKind)
                        play.pop(around);
                });
                play.drop();
            }
            break;
        case ShotKind::Rainbow:
            if (metBubble) {
                const int target = board.at(path.touched).kind;
                for (int row = std::max(0, board.lowestRow - kRainbowReach); row <= board.lastRow(); ++row) {
                    for (int col = 0; col < columnsInRow(row); ++col) {
                        const PlanCell& cell = board.at(row, col);
                        if (cell.kind == target && board.kind(cell.kind).code != kGemKind)
                            play.pop(RowCol(row, col));
                    }
                }
                play.drop();
            }
            break;
        case ShotKind::Fireball:
            for (int i = 0; i < path.passedCount; ++i) {
                play.pop(path.passed[static_cast<std::size_t>(i)]);
                play.drop();
            }
            break;
    }
    ShotEffect& effect = play.effect();
    if (board.goal == GoalKind::Tiles) effect.goalItems = board.freeTiles() - tilesBefore;
    effect.stays = effect.landed.row >= 0 && !board.isEmpty(effect.landed.row, effect.landed.col);
    return effect;
}
