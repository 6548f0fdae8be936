// The play grid drawn from and printed as ASCII pictures, on a fresh platform and hub.
//
// Pictures list rows from the top down; the last row lies at the origin's y, and y grows upwards
// as on the field. Cells: '.' empty, '-' held line, '#' held area, '+' new line.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/node.h"
#include "platform/testing/test_platform.h"
#include "play/game_data.h"
#include "play/int_geometry.h"

using Picture = std::vector<std::string>;

void PrintTo(const IntPoint& p, std::ostream* os);

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  GameData& data() { return *GameData::sharedGameData(); }
  int& cell(int x, int y) { return data().mapState[x][y]; }
  // Every play cell to `value`.
  void fill(int value);
  // Draws the picture with its lower-left cell at origin. A character outside the alphabet goes to
  // `mark` with its cell, and the cell takes the value it returns (empty without a `mark`).
  void paintRows(const Picture& rows, IntPoint origin, const std::function<int(char, IntPoint)>& mark = {});
  // The window of the grid in the picture alphabet ('?' for any other value), top row first, rows
  // joined by newlines.
  std::string dump(IntPoint origin, int width, int height);
  static std::string joined(const Picture& rows);
  // Play cells holding any of the values.
  int count(std::initializer_list<int> values);
  // Where reveal rectangles fail to cover every held cell exactly once and nothing else (or leave
  // the even pixels of the field); empty when they do.
  std::string revealFaults(const std::vector<IntRect>& rects);

  pf::TestPlatform platform;
  pf::Ref<pf::Scene> scene;
};
