#!/usr/bin/env bash
# Writes the seed corpus (fuzz/corpus/<target>/seed-*) from the demo backend's own replies:
#   fuzz/capture-seeds.sh PATH/TO/corvale-devserver
# Small pages on purpose: the fuzzer mutates them, a big page only slows every run down.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
devserver=${1:?usage: $0 PATH/TO/corvale-devserver}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$devserver" --port 0 --state "$work/state.json" --health-log "$work/health.jsonl" --media-dir "$work/media" \
  --no-media --channels 40 --movies 8 --series 2 --offer-update 9.9.9 --quiet >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  base=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/log" | head -n1 || true)
  [ -n "$base" ] && break
  sleep 0.1
done
[ -n "$base" ] || { cat "$work/log" >&2; exit 1; }

api() { curl -s -H 'Content-Type: application/json' -H 'X-Corvale-Client-Runtime: native' "$@"; }
device='"deviceName":"Corvale Native Qt","platform":"linux-native-qt","installationId":"6f1c1e4e-0000-4000-8000-000000000001"'
code=$(api -d "{$device}" "$base/auth/register-anon" | jq -r .zizuzirizoCode)
token=$(api -d "{\"code\":\"$code\",$device}" "$base/auth/login-by-code" | jq -r .accessToken)
get() { api -H "Authorization: Bearer $token" "$base$1"; }

corpus=$root/fuzz/corpus
mkdir -p "$corpus"/{fuzz_catalog_pages,fuzz_api_replies,fuzz_url_paths,fuzz_installer_name,fuzz_auth_code,fuzz_live_filters}
# The first byte picks the builder: 0 live, 1 movie, 2 series.
{ printf '\x00'; get '/me/catalog/live?page=1&pageSize=4'; } >"$corpus/fuzz_catalog_pages/seed-live"
{ printf '\x01'; get '/me/catalog/movies?page=1&pageSize=3'; } >"$corpus/fuzz_catalog_pages/seed-movies"
{ printf '\x02'; get '/me/catalog/series?page=1&pageSize=1'; } >"$corpus/fuzz_catalog_pages/seed-series"

get /me >"$corpus/fuzz_api_replies/seed-me"
get /admin/packages/public >"$corpus/fuzz_api_replies/seed-packages"
get /payment-methods/public >"$corpus/fuzz_api_replies/seed-payment-methods"
get /me/payment-requests >"$corpus/fuzz_api_replies/seed-payment-requests"
api -d "{\"code\":\"NOPE\",$device}" "$base/auth/login-by-code" >"$corpus/fuzz_api_replies/seed-error"

for id in $(get '/me/catalog/live?page=1&pageSize=2' | jq -r '.items[].id') \
          $(get '/me/catalog/movies?page=1&pageSize=1' | jq -r '.items[].id'); do
  printf '%s\0api/v1' "$id" >"$corpus/fuzz_url_paths/seed-$id"
done

update=$(get '/me/app-update/check?platform=windows-native-qt&appVersion=1.0.0')
printf '%s\0%s' "$(jq -r '.downloadUrl // empty' <<<"$update")" "$(jq -r '.latestVersion // empty' <<<"$update")" \
  >"$corpus/fuzz_installer_name/seed-offer"

printf '%s' "$code" >"$corpus/fuzz_auth_code/seed-issued"
printf '%s' "$(sed 's/..../& /g' <<<"$code" | tr 'A-Z' 'a-z')" >"$corpus/fuzz_auth_code/seed-typed"

groups=$(get '/me/catalog/live?page=1&pageSize=1' | jq -c '[.groups[:12][] | {title, count, kind}]')
i=0
for title in $(jq -r '.[].title | @base64' <<<"$groups" | head -n 6); do
  { printf '%s' "$title" | base64 -d; printf '\0%s' "$groups"; } >"$corpus/fuzz_live_filters/seed-group-$i"
  i=$((i + 1))
done
printf 'country:TR\0%s' "$groups" >"$corpus/fuzz_live_filters/seed-country"
printf 'family:LATIN AMERICA\0%s' "$groups" >"$corpus/fuzz_live_filters/seed-family"
du -sh "$corpus"
