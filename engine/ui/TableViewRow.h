#pragma once

#include "engine/scene/Node.h"

namespace engine {

// One row of a TableView: a node that the data source fills. The table places it (anchor (0, 0)
// at the bottom-left corner of its slot) and gives it its index; a row that scrolls out of view is
// taken out and kept for reuse (TableView::dequeueRow).
class TableViewRow : public Node {
  public:
    static constexpr int kNoIndex = -1;

    static TableViewRow* create();

    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }

  protected:
    TableViewRow() = default;

  private:
    int index_ = kNoIndex;
};

}  // namespace engine
