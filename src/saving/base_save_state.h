// BaseSaveState: the versioned base of every saved game state. It carries what every game of the
// family stores (play-through id, score, play time, audio, language and glossary settings, named
// statistics, a progress flag) and writes them before the game's own keys.
//
// A game derives its state, adds its keys in OnSerialize and clears them in OnReset, and registers
// the class so that a saved text can name it:
//   class RuntimeChallenge : public Tessary::BaseSaveState { ... };
//   TESSARY_REGISTER_SERIALIZABLE(Vantor::RuntimeChallenge, "Vantor.RuntimeChallenge");  // in its .cpp
//
// Two layouts: the current one (keys "playthroughId" … "stats") when the object version is above
// HighestSharedV2Version(), else the legacy one ("id", "timestamp", "score", "Settings").
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/guid.h"
#include "saving/ordered_map.h"
#include "saving/serializer.h"

namespace Tessary {

// A checked downcast that found an object of another class.
class InvalidCastError : public std::bad_cast {
 public:
  explicit InvalidCastError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class BaseSaveState : public IVersionedSerializable {
 public:
  // Named statistics: whole numbers and texts, each name in at most one of the two maps; both keep
  // insertion order.
  class StatCollection {
   public:
    bool HasAny(const std::string& name) const { return HasInt(name) || HasString(name); }
    bool HasInt(const std::string& name) const { return intStats.contains(name); }
    bool HasString(const std::string& name) const { return stringStats.contains(name); }
    int32_t GetInt(const std::string& name, int32_t defaultValue = 0) const;  // the value, else defaultValue
    std::string GetString(const std::string& name, const std::string& defaultValue = "") const;
    // Inserts or overwrites; std::invalid_argument when name is already a text statistic.
    void SetInt(const std::string& name, int32_t value);
    // Inserts or overwrites; std::invalid_argument when name is already a number statistic.
    void SetString(const std::string& name, const std::string& value);
    void AddInt(const std::string& name, int32_t amount);  // SetInt(name, GetInt(name, 0) + amount)

    const OrderedMap<std::string, int32_t>& IntEntries() const { return intStats; }         // number statistics
    const OrderedMap<std::string, std::string>& StringEntries() const { return stringStats; }  // text statistics
    // Every statistic: all numbers, then all texts, each as (name, value).
    std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> Entries() const;

    void Serialize(Serializer& serializer);  // "intStats" then "stringStats", each a map
    friend bool operator==(const StatCollection&, const StatCollection&) = default;

   private:
    OrderedMap<std::string, int32_t> intStats;
    OrderedMap<std::string, std::string> stringStats;
  };

  // ---- Saved fields (written in this order) ----
  Engine::Guid PlaythroughId;                // identity of the play-through; new on every Reset
  int32_t Score = 0;                         // game score
  double TimePlayed = 0;                     // accumulated play time, seconds
  bool IsAudioEnabled = true;                // master audio switch
  float VoiceVolume = 1;                     // 0..1
  float SfxVolume = 1;                       // 0..1
  float BgmVolume = 1;                       // 0..1
  std::optional<std::string> LanguageCode;   // "en", "es"; none until chosen
  bool IsGlossaryLinksEnabled = true;        // glossary links shown in text
  StatCollection Stats;                      // named statistics
  bool HasProgress = false;                  // the play-through has reached a save point
  // The play-through's completion event is in the event journal ("completionJournaled", written only
  // once true), so a game continued at its end journals a missing completion once, never twice.
  std::optional<bool> CompletionJournaled;

  static constexpr uint16_t BASE_VERSION = 3;  // Version() of the base

  BaseSaveState() = default;
  ~BaseSaveState() override = default;

  uint16_t Version() const override { return BASE_VERSION; }   // object version written with the state
  virtual uint16_t HighestSharedV2Version() const { return 0; }  // highest version in the legacy layout
  // Reads or writes the base keys in the layout the object version calls for, then OnSerialize.
  void Serialize(Serializer& serializer) override;
  // The compact JSON text of the state, the same text a save writes (with its "__type").
  std::string ToString() const;

  // Starts a new play-through: a new random PlaythroughId; Score, TimePlayed, HasProgress, Stats and
  // CompletionJournaled cleared; then OnReset. The audio, language and glossary settings are kept.
  void Reset();

  // This state as the game's class T; InvalidCastError when it is of another class.
  template <typename T>
  T* As() {
    if (auto* cast = dynamic_cast<T*>(this)) return cast;
    throw InvalidCastError(CastMessage(typeid(*this), typeid(T)));
  }
  template <typename T>
  const T* As() const {
    if (auto* cast = dynamic_cast<const T*>(this)) return cast;
    throw InvalidCastError(CastMessage(typeid(*this), typeid(T)));
  }
  // A held state as T: null stays null; InvalidCastError when it is of another class.
  template <typename T>
  static std::shared_ptr<T> As(const std::shared_ptr<BaseSaveState>& state) {
    if (!state) return nullptr;
    if (auto cast = std::dynamic_pointer_cast<T>(state)) return cast;
    const BaseSaveState& held = *state;
    throw InvalidCastError(CastMessage(typeid(held), typeid(T)));
  }

 protected:
  virtual void OnSerialize(Serializer& serializer) = 0;  // the subclass reads or writes its own keys
  virtual void OnReset() = 0;                            // the subclass clears its own fields

  BaseSaveState(const BaseSaveState&) = default;
  BaseSaveState& operator=(const BaseSaveState&) = default;

 private:
  void SerializeCurrentLayout(Serializer& serializer);
  void SerializeLegacyLayout(Serializer& serializer);
  static std::string CastMessage(const std::type_info& from, const std::type_info& to);
};

}  // namespace Tessary
