/*
 * Keeps a batch of events as a journal that can be written to text, read back and split in two.
 * FromJson checks the id and creation time once, so that the lenient parsers Id and
 * CreatedTimestamp can rely on them for journals that were read. JournalFileText builds the same
 * file text piece by piece: its constructor serializes the journal without events, cuts off the
 * empty lists and appends the events. After that, each event added to the journal must also be
 * appended to the text, in the same order and to the same list, or the two drift apart.
 */
#include "analytics/event_batch_journal.h"

#include <algorithm>

#include "analytics/client_event_json.h"
#include "saving/serializer.h"

namespace Tessary {

EventBatchJournal EventBatchJournal::Create(std::string userId) {
  EventBatchJournal journal;
  journal.userId = std::move(userId);
  journal.id = Engine::Guid::NewGuid().ToString();
  journal.createdTimestamp = Engine::DateTime::UtcNow().ToIsoString();
  return journal;
}

Engine::Guid EventBatchJournal::Id() const { return Engine::Guid::Parse(id).value_or(Engine::Guid()); }

// Falls back to a default date-time when the text cannot be parsed, so AgeSeconds then measures
// from that default.
Engine::DateTime EventBatchJournal::CreatedTimestamp() const {
  return Engine::DateTime::ParseIso(createdTimestamp).value_or(Engine::DateTime());
}

// The subtraction is done in whole milliseconds and only then divided, so 1500 ms gives 1.5. The
// result is negative if the clock has been set back behind the creation time.
double EventBatchJournal::AgeSeconds() const {
  return double(Engine::DateTime::UtcNow().UnixMilliseconds() - CreatedTimestamp().UnixMilliseconds()) / 1000.0;
}

void EventBatchJournal::Serialize(Serializer& s) {
  s.Field("userId", userId);
  s.Field("id", id);
  s.Field("createdTimestamp", createdTimestamp);
  s.Field("batch", Batch);
}

std::string EventBatchJournal::ToJson() const { return Serializer::Write(*this); }

EventBatchJournal EventBatchJournal::FromJson(const std::string& text) {
  EventBatchJournal journal;
  // Nothing is logged here; the caller gets the problems in the exception text.
  ReadResult result = Serializer::Read(text, journal, SerializerOptions{{}, false, "AnalyticsManager"});
  if (!result.Success) {
    std::string problems;
    for (const std::string& error : result.Errors) problems += (problems.empty() ? "" : "; ") + error;
    throw EventRecordFormatError(problems.empty() ? "not a journal" : problems);
  }
  // The serializer accepts any string for these two fields, so their formats are checked
  // separately.
  if (!Engine::Guid::Parse(journal.id)) throw EventRecordFormatError("journal id is not a GUID");
  if (!Engine::DateTime::ParseIso(journal.createdTimestamp))
    throw EventRecordFormatError("journal creation time is not a date-time");
  return journal;
}

std::pair<EventBatchJournal, EventBatchJournal> EventBatchJournal::Split() const {
  std::pair<EventBatchJournal, EventBatchJournal> halves;
  for (EventBatchJournal* half : {&halves.first, &halves.second}) {
    *half = Create(userId);
    // Replaces the current time set by Create, so splitting does not make old events look new.
    half->createdTimestamp = createdTimestamp;
    half->Batch.Dimensions = Batch.Dimensions;
  }
  // If the time cannot be parsed, both halves keep the same text and the millisecond step is
  // skipped.
  if (auto created = Engine::DateTime::ParseIso(createdTimestamp))
    halves.second.createdTimestamp = Engine::DateTime::FromUnixMilliseconds(created->UnixMilliseconds() + 1).ToIsoString();
  // The first half takes the unordered events first, then ordered ones, so both halves hold events
  // whenever the journal holds two or more.
  const size_t half = Batch.EventCount() / 2;
  const auto& unordered = Batch.UnorderedEvents;
  const auto& ordered = Batch.OrderedEvents;
  // With 1 unordered and 4 ordered events half is 2, so the first journal gets 1 of each and the
  // second the last 3 ordered ones. A single event makes half 0 and goes to the second journal,
  // leaving the first empty.
  const size_t firstUnordered = std::min(unordered.size(), half), firstOrdered = half - firstUnordered;
  halves.first.Batch.UnorderedEvents.assign(unordered.begin(), unordered.begin() + static_cast<std::ptrdiff_t>(firstUnordered));
  halves.second.Batch.UnorderedEvents.assign(unordered.begin() + static_cast<std::ptrdiff_t>(firstUnordered), unordered.end());
  halves.first.Batch.OrderedEvents.assign(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(firstOrdered));
  halves.second.Batch.OrderedEvents.assign(ordered.begin() + static_cast<std::ptrdiff_t>(firstOrdered), ordered.end());
  return halves;
}

namespace {
constexpr ClientEventSerializationContext kJournalForm{ClientEventSerializationContext::DestinationEnum::Journal};
// The exact ending of a journal without events. It depends on the serializer's key order and
// spacing and on the batch being the journal's last field.
constexpr std::string_view kEmptyLists = "\"unorderedEvents\":[],\"orderedEvents\":[]}}";
}  // namespace

JournalFileText::JournalFileText(const EventBatchJournal& journal) {
  EventBatchJournal shell;  // the journal without its events
  shell.userId = journal.userId;
  shell.id = journal.id;
  shell.createdTimestamp = journal.createdTimestamp;
  shell.Batch.Dimensions = journal.Batch.Dimensions;
  head_ = shell.ToJson();
  // Fails loudly if the layout has changed, since cutting a different ending would produce broken
  // JSON for every event appended later.
  if (head_.size() < kEmptyLists.size() || head_.compare(head_.size() - kEmptyLists.size(), kEmptyLists.size(), kEmptyLists) != 0)
    throw std::logic_error("Unexpected journal layout: " + head_);
  head_.resize(head_.size() - kEmptyLists.size());
  head_ += "\"unorderedEvents\":[";
  for (const ClientEvent& event : journal.Batch.UnorderedEvents) Append(event, false);
  for (const ClientEvent& event : journal.Batch.OrderedEvents) Append(event, true);
}

void JournalFileText::Append(const ClientEvent& event, bool ordered) {
  AppendText(EventJson::EventText(event, kJournalForm), ordered);
}

// The text goes in unchecked, so it must be one complete nested record in journal form. The comma
// is placed before an event and only in a list that already has one, so no trailing comma arises.
void JournalFileText::AppendText(std::string_view eventText, bool ordered) {
  std::string& list = ordered ? ordered_ : unordered_;
  if (!list.empty()) list += ',';
  list += eventText;
}

size_t JournalFileText::Size() const {
  // The literal's 22 characters are the 19 that Text puts between the two lists plus the closing
  // 3. Both methods must change together.
  return head_.size() + unordered_.size() + ordered_.size() + std::string_view("],\"orderedEvents\":[]}}").size();
}

std::string JournalFileText::Text() const {
  std::string text;
  text.reserve(head_.size() + unordered_.size() + ordered_.size() + 24);
  text += head_;
  text += unordered_;
  text += "],\"orderedEvents\":[";
  text += ordered_;
  text += "]}}";
  return text;
}

}  // namespace Tessary
