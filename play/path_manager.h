// The cursor's unfinished line as straight segments. Each cell the drawing cursor steps into comes
// as one "PM_addPath" step; a step in the last segment's direction lengthens it, any other opens a
// new one. "PM_cleanPath" drops them all once the line has closed; pathBackTracking() hands the
// play scene one cell at a time, newest first, when the player gives the line up, emptying it.
//
// Rendering thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "play/int_geometry.h"

class GameData;
namespace pf {
class Sprite;
}

// One straight segment: the moves origin -> origin + D -> ... -> origin + cellCount * D.
class PathNode : public pf::Node {
 public:
  static PathNode* create(IntPointVector step, int element);
  bool myInit(IntPointVector step, int element);

  IntPointVector step;
  pf::Sprite* segmentPicture = nullptr;  // one cell long at scale 1, stretched by cellCount
  int cellCount = 1;
  pf::Sprite* edgePicture = nullptr;  // the joint at the origin

  // The segment and joint pictures of an element (t_ElementCode 0..6); "empty" for any other.
  static std::string segmentFile(int element);
  static std::string edgeFile(int element);
};

class PathManager : public pf::Node {
 public:
  static constexpr int kSegmentTag = 1;
  static constexpr int kChainBombTag = 2;

  // Tag 1, no segments, hub block "PM" registered; autoreleased.
  static PathManager* create();
  ~PathManager() override;

  void addPath(IntPointVector step);
  void newPathAdd(IntPointVector step);
  void cleanPath();
  // The next cell back along the line, emptied; (-1,-1) once the line is gone.
  IntPoint pathBackTracking();
  // "PM_pathChainBomb": the fuse along the line, at most one per play (the tag goes to 2). Nothing
  // in the game sends it. The fuse is its own node, made by the maker its owner installs; with no
  // maker the message is ignored.
  void addPathBreaking(IntPoint start);
  using ChainBombMaker = pf::Node* (*)(IntPoint start);  // an autoreleased, started fuse, or null
  static ChainBombMaker& chainBombMaker();

  const std::vector<PathNode*>& segments() const { return segments_; }

 private:
  GameData* gameData_ = nullptr;
  int element_ = 0;
  std::vector<PathNode*> segments_;  // oldest first; each also a child with tag 1
};
