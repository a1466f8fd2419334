#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
