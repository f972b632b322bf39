#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class TableView;
class TableViewRow;

// Tells a TableView what it shows. Rows are asked for only when they come into view; a source may
// hand back a row from TableView::dequeueRow instead of building a new one.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfRows(TableView* table) = 0;
    // The height is what counts; rows take the table's width.
    virtual Size rowSize(TableView* table, int index) = 0;
    // An auto-released row (the table retains it); null leaves the slot empty.
    virtual TableViewRow* rowAtIndex(TableView* table, int index) = 0;
};

}  // namespace engine
