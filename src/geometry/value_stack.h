// A stack of plain values, such as handles, that answers zero instead of failing when it is empty.
#pragma once

#include <vector>

namespace vrt {

template <typename Value>
using ValueStack = std::vector<Value>;

template <typename Value>
void PushStackValue(ValueStack<Value>& stack, Value value) {
  stack.push_back(value);
}

template <typename Value>
Value PeekStackValue(const ValueStack<Value>& stack) {
  return stack.empty() ? Value{} : stack.back();
}

template <typename Value>
Value PopStackValue(ValueStack<Value>& stack) {
  const Value top = PeekStackValue(stack);
  if (!stack.empty()) stack.pop_back();
  return top;
}

// Replaces the top value, or pushes onto an empty stack.
template <typename Value>
void SetTopStackValue(ValueStack<Value>& stack, Value value) {
  PopStackValue(stack);
  stack.push_back(value);
}

}  // namespace vrt
