// The direct children of a node that are of a class: listed, or counted (none of no node).
#pragma once

#include <vector>

#include "platform/scene/node.h"

template <class T>
std::vector<T*> childrenOf(pf::Node* n) {
  std::vector<T*> out;
  if (n)
    for (pf::Node* c : n->children())
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class T>
int countChildren(pf::Node* n) {
  return static_cast<int>(childrenOf<T>(n).size());
}
