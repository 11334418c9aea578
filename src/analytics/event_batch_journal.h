// One journal: a batch of recorded events kept in its own file until the events service takes it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "analytics/client_event.h"
#include "engine/datetime.h"
#include "engine/guid.h"

namespace Tessary {

class Serializer;

struct EventBatchJournal {
  std::string userId;            // the account the events belong to; "-1" when anonymous
  std::string id;                // a random GUID in 36-character text; also the file name
  std::string createdTimestamp;  // UTC creation time, "yyyy-MM-ddTHH:mm:ss.fffZ"
  ClientEventBatch Batch;

  // A new, empty journal of that account with a new id, created now.
  static EventBatchJournal Create(std::string userId);

  Engine::Guid Id() const;                       // id parsed (the all-zero GUID if it is not one)
  Engine::DateTime CreatedTimestamp() const;     // createdTimestamp parsed
  double AgeSeconds() const;                     // now minus the creation time, in seconds
  std::string FileName() const { return id + ".json"; }

  // "userId", "id", "createdTimestamp", "batch" (journal form).
  void Serialize(Serializer& s);
  // The file content: "__serializerVersion" 2, then the keys above.
  std::string ToJson() const;
  // Reads a journal file's content; throws EventRecordFormatError when it is not a journal.
  static EventBatchJournal FromJson(const std::string& text);
  // The journal's events in two journals of the same account and dimensions, each holding about half
  // of them in their order (the first half takes the unordered events first); each gets a new id,
  // and the second is dated one millisecond later so that the two are uploaded in order.
  std::pair<EventBatchJournal, EventBatchJournal> Split() const;
};

// A journal's file content kept in pieces, so that recording one more event serializes only that
// event instead of the whole journal again.
class JournalFileText {
 public:
  explicit JournalFileText(const EventBatchJournal& journal);  // the text of the journal as it is now
  void Append(const ClientEvent& event, bool ordered);         // the same event appended to the journal
  void AppendText(std::string_view eventText, bool ordered);   // the same with the event's journal text
  std::string Text() const;                                    // equal to the journal's ToJson()
  size_t Size() const;                                         // Text().size(), without building it

 private:
  std::string head_;       // everything before the first unordered event
  std::string unordered_;  // the unordered events, comma-separated
  std::string ordered_;    // the ordered events, comma-separated
};

}  // namespace Tessary
