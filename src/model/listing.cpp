#include "model/listing.h"

#include "model/profile/profile_file.h"

std::vector<std::string_view> WholeNames(const std::string& listing) {
  std::vector<std::string_view> names = profile::SplitListing(listing);
  if (listing.size() >= kListingSize && !names.empty())
    names.pop_back();
  return names;
}
