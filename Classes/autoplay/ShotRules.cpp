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

}  // namespace

// One shot being played out on the board, in the rules' working space.
class ShotPlay {
  public:
    ShotPlay(PlanBoard& board, int kind, ShotRules& rules)
        : board_(board),
          kind_(kind),
          geometry_(rules.geometry_),
          held_(rules.held_),
          seen_(rules.seen_),
          stack_(rules.stack_),
          group_(rules.group_) {}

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
        removed_ = true;
        // What the pop sets off once it happens: a plain bubble takes the rocks beside it and the
        // clouds off its neighbours; a lightning bubble clears its row.
        if (kind.code == kPlainKind) {
            forEachNeighbour(cell, [this](const RowCol& around) {
                PlanCell& other = board_.at(around);
                if (other.empty()) return;
                other.cloud = false;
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

    // Everything no longer hanging from row 0 falls, or pops where it hangs.
    void drop() {
        if (!removed_) return;
        removed_ = false;
        for (;;) {
            bool fired = false;
            markHeld();
            for (int row = 0; row <= board_.lastRow() && !fired; ++row) {
                for (int col = 0; col < columnsInRow(row); ++col) {
                    const PlanCell& cell = board_.at(row, col);
                    if (cell.empty() || held_[static_cast<std::size_t>(row * kBoardColumns + col)]) continue;
                    const int code = board_.kind(cell.kind).code;
                    if (code == kLightningKind) {
                        // Its row goes, and what hangs from what is left is worked out again.
                        pop(RowCol(row, col));
                        fired = true;
                        break;
                    }
                    if (popsInPlace(code)) {
                        pop(RowCol(row, col));
                    } else {
                        board_.clear(RowCol(row, col));
                        ++effect_.fallen;
                        effect_.points += ShotRules::kFallPoints;
                    }
                }
            }
            if (!fired) break;
        }
        removed_ = false;
    }

    // Fixes the shot in its landing cell and plays out what follows.
    void land(const RowCol& cell) {
        if (!IsValidPos(cell.row, cell.col) || !board_.isEmpty(cell.row, cell.col)) return;
        board_.place(cell, kind_, geometry_.getPosByRowAndCol(cell.row, cell.col));
        forEachNeighbour(cell, [this](const RowCol& around) {
            const PlanCell& other = board_.at(around);
            if (!other.empty() && board_.kind(other.kind).code == kLightningKind) fireRow(around.row);
        });
        forEachNeighbour(cell, [this](const RowCol& around) { board_.at(around).cloud = false; });
        popGroup(cell);
        besideGem(cell);
        drop();
        effect_.landed = cell;
    }

    // The group of the shot's kind around the cell, the cell itself counted even when it has gone.
    void popGroup(const RowCol& start) {
        group_.clear();
        seen_.fill(false);
        group_.push_back(start);
        seen_[static_cast<std::size_t>(start.row * kBoardColumns + start.col)] = true;
        for (std::size_t i = 0; i < group_.size(); ++i) {
            forEachNeighbour(group_[i], [this](const RowCol& around) {
                const std::size_t slot = static_cast<std::size_t>(around.row * kBoardColumns + around.col);
                const PlanCell& other = board_.at(around);
                if (seen_[slot] || other.empty() || other.kind != kind_) return;
                seen_[slot] = true;
                group_.push_back(around);
            });
        }
        if (group_.size() < 3) return;
        effect_.cleared = true;
        for (const RowCol& cell : group_) pop(cell);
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
        if (gem.row >= 0) meetGem(gem, cell);
    }

    // A shot of the gem's colour breaks it with everything around it; another colour recolours it
    // (the shot stays where it landed, `landing`).
    void meetGem(const RowCol& gem, const RowCol& landing) {
        if (board_.kind(kind_).colour == board_.at(gem).gemColour) {
            forEachNeighbour(gem, [this](const RowCol& around) { pop(around); });
            pop(landing);
            pop(gem);
        } else {
            board_.at(gem).gemColour = static_cast<int8_t>(board_.kind(kind_).colour);
        }
    }

    template <class F>
    void forEachNeighbour(const RowCol& cell, F&& visit) {
        RowCol around[6];
        const int n = neighboursOf(cell.row, cell.col, around);
        for (int i = 0; i < n; ++i) visit(around[i]);
    }

  private:
    void markHeld() {
        held_.fill(false);
        stack_.clear();
        for (int col = 0; col < columnsInRow(0); ++col) {
            if (board_.at(0, col).empty()) continue;
            held_[static_cast<std::size_t>(col)] = true;
            stack_.emplace_back(0, col);
        }
        while (!stack_.empty()) {
            const RowCol cell = stack_.back();
            stack_.pop_back();
            forEachNeighbour(cell, [this](const RowCol& around) {
                const std::size_t slot = static_cast<std::size_t>(around.row * kBoardColumns + around.col);
                if (held_[slot] || board_.at(around).empty()) return;
                held_[slot] = true;
                stack_.push_back(around);
            });
        }
    }

    PlanBoard& board_;
    int kind_;
    const BoardGrid& geometry_;
    std::array<bool, PlanBoard::kSlots>& held_;
    std::array<bool, PlanBoard::kSlots>& seen_;
    std::vector<RowCol>& stack_;
    std::vector<RowCol>& group_;
    ShotEffect effect_;
    // Something left the board since what hangs was last worked out.
    bool removed_ = false;
};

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
                PlanCell& hole = board.at(path.touched);
                if (hole.lives <= 1) {
                    play.pop(path.touched);
                    play.drop();
                } else {
                    --hole.lives;
                }
            } else if (touchedCode == kLightningKind) {
                play.fireRow(path.touched.row);
                play.drop();
            } else if (touchedCode == kGemKind) {
                const RowCol gem = path.touched;
                if (board.kind(kind).colour == board.at(gem).gemColour) {
                    play.forEachNeighbour(gem, [&play](const RowCol& around) { play.pop(around); });
                    play.pop(gem);
                    play.drop();
                } else {
                    board.at(gem).gemColour = static_cast<int8_t>(board.kind(kind).colour);
                    play.land(path.landing);
                }
            } else if (path.meets != ShotPath::Meets::Top) {
                play.land(path.landing);
            }
            break;
        case ShotKind::Bomb:
            if (metBubble) {
                play.forEachNeighbour(path.landing, [&](const RowCol& around) {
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
