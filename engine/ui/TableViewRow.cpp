/*
 * Builds auto-released rows that have no index until a table places them.
 */
#include "engine/ui/TableViewRow.h"

namespace engine {

TableViewRow* TableViewRow::create() {
    auto* row = new TableViewRow();
    return createAutoreleased(row, row->init());
}

}  // namespace engine
