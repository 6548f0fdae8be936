/*
 * Keeps the process-wide table of makers, all null until installed.
 */
#include "play/play_parts.h"

PlayPartMakers& playPartMakers() {
  static PlayPartMakers makers;
  return makers;
}
