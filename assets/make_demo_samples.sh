#!/usr/bin/env bash
# Regenerates Seqforge's demo samples (seqforge/system/Samples) with the read simulator in
# ../shared/tools. The output is committed as data; run this only to change the set, then
# update the README in that folder with the positions it prints.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim=${SIMSANGER:-$root/../shared/tools/simsanger.py}
out=$root/seqforge/system/Samples
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Two specimens of one stretch of DNA, each with one substitution and one heterozygous site.
python3 "$sim" --out "$tmp/pair" --specimens 2 --seed 16 --ref-length 900 --amplicon 650 --read-length 720 \
  --snps 1 --hets 1
# One read that starts with a cloning vector and the "Sample recognition seq" of the default
# vector list, from another stretch of DNA.
python3 "$sim" --out "$tmp/vector" --specimens 1 --seed 11 --ref-length 700 --amplicon 600 --read-length 720 \
  --snps 0 --hets 0 --primer GCTTCAGGTACCTAGCATGCGTACTTGACCAGACGAAGTAA

mkdir -p "$out"
rm -f "$out"/*.scf "$out"/*.fasta
cp "$tmp/pair/S001_F.scf" "$out/Sample1_F.scf"
cp "$tmp/pair/S001_R.scf" "$out/Sample1_R.scf"
cp "$tmp/pair/S002_F.scf" "$out/Sample2_F.scf"
cp "$tmp/pair/S002_R.scf" "$out/Sample2_R.scf"
sed 's/^>reference$/>Reference demo stretch, 900 bp/' "$tmp/pair/reference.fasta" > "$out/Reference.fasta"
cp "$tmp/vector/S001_F.scf" "$out/VectorRead_F.scf"
echo "Planted sites (positions in Reference.fasta):"
sed 's/^S00/Sample/' "$tmp/pair/truth.tsv"
grep '>' "$tmp/pair/genotypes.fasta"
du -sh "$out"
