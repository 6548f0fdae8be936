// Reference-counted containers of the layer: an array and a dictionary that retain what they hold,
// and a text object. Every create() returns an autoreleased object.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/object.h"

namespace pf {

class Array : public Object {
 public:
  static Array* create();
  ~Array() override;

  void add(Object* o);                     // null is ignored
  void insert(Object* o, std::size_t at);  // at past the end appends
  void remove(Object* o);                  // the first occurrence
  void removeAt(std::size_t i);            // out of range is ignored
  void clear();

  Object* at(std::size_t i) const;  // null when out of range
  Object* last() const;             // null when empty
  std::size_t count() const { return items_.size(); }
  bool contains(Object* o) const { return indexOf(o) >= 0; }
  long indexOf(Object* o) const;  // -1 when absent
  Array* copy() const;            // walk a copy when the walk may change the array

  template <class T>
  T* atAs(std::size_t i) const {
    return dynamic_cast<T*>(at(i));
  }

  // Iteration over the live contents; do not change the array inside such a loop (use copy()).
  std::vector<Object*>::const_iterator begin() const { return items_.begin(); }
  std::vector<Object*>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<Object*> items_;
};

class String : public Object {
 public:
  static String* create(std::string text);
  static String* format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

  explicit String(std::string text = {}) : text_(std::move(text)) {}
  const std::string& str() const { return text_; }
  int intValue() const;  // 0 when the text does not start with a number
  double doubleValue() const;
  bool operator==(const String& o) const { return text_ == o.text_; }

 private:
  std::string text_;
};

// Keys are ints or texts (kept apart: 1 and "1" are different keys). Values are retained.
class Dictionary : public Object {
 public:
  using Key = std::variant<int, std::string>;

  static Dictionary* create();
  ~Dictionary() override;

  void set(int key, Object* value) { put(Key(key), value); }
  void set(const std::string& key, Object* value) { put(Key(key), value); }
  Object* get(int key) const { return find(Key(key)); }
  Object* get(const std::string& key) const { return find(Key(key)); }
  void remove(int key) { erase(Key(key)); }
  void remove(const std::string& key) { erase(Key(key)); }
  void clear();
  std::size_t count() const { return items_.size(); }
  std::vector<Key> keys() const;  // ints first in ascending order, then texts

 private:
  void put(Key k, Object* value);  // a null value removes the key
  Object* find(const Key& k) const;
  void erase(const Key& k);

  std::map<Key, Object*> items_;
};

}  // namespace pf
