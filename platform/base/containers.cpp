/*
 * Implements the retaining containers and the text object. A container takes one reference for
 * each slot an object fills and gives it back when that slot is emptied. Releasing may destroy the
 * object and run code that reads the container, so removal first takes the pointer out of the
 * storage and releases it afterwards. Lookups return plain pointers without an extra reference, so
 * a caller that keeps one past its removal must retain it.
 */
#include "platform/base/containers.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace pf {

Array* Array::create() {
  return static_cast<Array*>((new Array)->autorelease());
}

Array::~Array() {
  clear();
}

void Array::add(Object* o) {
  if (!o) return;
  o->retain();
  items_.push_back(o);
}

void Array::insert(Object* o, std::size_t at) {
  if (!o) return;
  o->retain();
  // The index is capped at the count: inserting at 9 into three items puts the object at 3, the
  // end.
  items_.insert(items_.begin() + long(std::min(at, items_.size())), o);
}

void Array::remove(Object* o) {
  long i = indexOf(o);
  if (i >= 0) removeAt(std::size_t(i));
}

void Array::removeAt(std::size_t i) {
  if (i >= items_.size()) return;
  Object* o = items_[i];
  items_.erase(items_.begin() + long(i));
  o->release();  // after the erase: the release may run a destructor that reads this array
}

void Array::clear() {
  std::vector<Object*> old;
  // Swapped out first, so destructors run by the releases see an empty array and cannot disturb
  // this loop.
  old.swap(items_);
  for (Object* o : old) o->release();
}

Object* Array::at(std::size_t i) const {
  return i < items_.size() ? items_[i] : nullptr;
}

Object* Array::last() const {
  return items_.empty() ? nullptr : items_.back();
}

long Array::indexOf(Object* o) const {
  auto it = std::find(items_.begin(), items_.end(), o);
  return it == items_.end() ? -1 : long(it - items_.begin());
}

Array* Array::copy() const {
  Array* a = create();
  // The copy retains each item too, so they outlive their removal from the original while the copy
  // exists.
  for (Object* o : items_) a->add(o);
  return a;
}

String* String::create(std::string text) {
  return static_cast<String*>((new String(std::move(text)))->autorelease());
}

String* String::format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  // The measuring call below uses up its argument list, so the second pass needs its own copy.
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string s;
  if (n > 0) {
    // One extra byte for the terminator, trimmed again below: "abc" gives n = 3, a buffer of 4 and
    // a final size of 3. An empty result or a format error skips this and yields an empty text.
    s.resize(std::size_t(n) + 1);
    std::vsnprintf(s.data(), s.size(), fmt, again);
    s.resize(std::size_t(n));
  }
  va_end(again);
  return create(std::move(s));
}

int String::intValue() const {
  return int(std::strtol(text_.c_str(), nullptr, 10));
}

double String::doubleValue() const {
  return std::strtod(text_.c_str(), nullptr);
}

Dictionary* Dictionary::create() {
  return static_cast<Dictionary*>((new Dictionary)->autorelease());
}

Dictionary::~Dictionary() {
  clear();
}

void Dictionary::put(Key k, Object* value) {
  if (!value) {
    erase(k);
    return;
  }
  // Retained before the old value is released, so storing the same object again under its key
  // cannot destroy it.
  value->retain();
  // With the key already present this inserts nothing and returns the existing entry, whose value
  // is swapped below.
  auto [it, fresh] = items_.try_emplace(std::move(k), value);
  if (!fresh) {
    Object* old = it->second;
    it->second = value;
    old->release();
  }
}

Object* Dictionary::find(const Key& k) const {
  auto it = items_.find(k);
  return it == items_.end() ? nullptr : it->second;
}

void Dictionary::erase(const Key& k) {
  auto it = items_.find(k);
  if (it == items_.end()) return;
  Object* o = it->second;
  items_.erase(it);
  o->release();
}

void Dictionary::clear() {
  std::map<Key, Object*> old;
  old.swap(items_);
  for (auto& [k, o] : old) o->release();
}

std::vector<Dictionary::Key> Dictionary::keys() const {
  std::vector<Key> out;
  out.reserve(items_.size());
  // The map orders variants by alternative first and value second, which puts ints ahead of texts.
  for (const auto& [k, o] : items_) out.push_back(k);
  return out;
}

}  // namespace pf
