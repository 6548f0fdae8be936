/*
 * Wraps the shared GameData's grid without copying, so writes reach it.
 */
#include "play/field_view.h"

#include "play/game_data.h"

namespace field {

View View::shared() {
  return View(GameData::sharedGameData()->mapState);
}

}  // namespace field
