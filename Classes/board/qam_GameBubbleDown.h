#pragma once

#include "data/LevelRecords.h"
#include "data/PieceRecord.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
}

// A bottom piece: a decoration lying under one board cell, placed by the level file's "tile"
// entries. It has no body; the scrolling layer keeps it on its cell.
class qam_GameBubbleDown : public engine::Node {
  public:
    static constexpr int kArmatureTag = 1;
    static constexpr int kArmatureZOrder = 2;
    // Whatever the piece's armature, its hit plays these.
    static constexpr const char* kHitMovement = "qam_star_Hit";
    static constexpr const char* kStaticMovement = "qam_star_Static";

    static qam_GameBubbleDown* create(const DOWNDATA& placement);

    using engine::Node::init;
    virtual bool init(const DOWNDATA& placement);
    virtual int getRowIndex() const { return row_; }
    virtual void setRowIndex(int row) { row_ = row; }
    virtual int getColIndex() const { return col_; }
    virtual void setColIndex(int col) { col_ = col; }
    void setRowColIndex(int row, int col) {
        setRowIndex(row);
        setColIndex(col);
    }

    // The bubble above the piece was removed.
    void playHit();

    const Down_Ddata& getData() const { return data_; }
    // Null when the row's armature is not registered.
    engine::Armature* getArmature() const { return armature_; }

  protected:
    qam_GameBubbleDown() = default;

  private:
    Down_Ddata data_;
    int row_ = -1;
    int col_ = -1;
    engine::Armature* armature_ = nullptr;  // a child
};
