#!/usr/bin/env bash
# Makes the development and test trust of the camera gateways: a CA (the app's roots asset in these builds),
# the stand-in gateway's certificate for every host under the gateway domain, and a foreign CA that signs
# nothing the gateway shows. Usage: make_test_pki.sh <out dir> <roots asset path>
set -euo pipefail
out="$1"
asset="$2"
mkdir -p "$out" "$(dirname "$asset")"
cd "$out"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
  -subj "/CN=Merovin camera gateway test CA" -keyout ca.key -out ca.pem 2>/dev/null
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
  -subj "/CN=Foreign test CA" -keyout foreign_ca.key -out foreign_ca.pem 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -subj "/CN=*.gateway.merovin.app" -keyout gateway.key -out gateway.csr 2>/dev/null
printf 'subjectAltName=DNS:*.gateway.merovin.app,DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > gateway.ext
openssl x509 -req -in gateway.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
  -extfile gateway.ext -out gateway.pem 2>/dev/null
cp ca.pem "$asset"
