#pragma once

namespace engine {

class TableView;
class TableViewRow;

// Hears what happens to a TableView.
class TableViewDelegate {
  public:
    virtual ~TableViewDelegate() = default;

    // A touch began and ended on the row without becoming a drag.
    virtual void rowTouched(TableView* table, TableViewRow* row) {
        (void)table;
        (void)row;
    }
    // The content offset changed.
    virtual void tableDidScroll(TableView* table) { (void)table; }
};

}  // namespace engine
