# Writes compounds_master.tsv and smiles_dataset.tsv (in the folder of this
# script) from the shared reference tables, keeping the comment header each
# file has now. Not part of the build: run it by hand when the reference
# tables change, with Debian's python3-rdkit (2022.09):
#   /usr/bin/python3 data/src/compounds_prepare.py <reference folder>
import csv, os, sys, re
from rdkit import Chem, RDLogger
RDLogger.DisableLog('rdApp.*')
REF = os.path.join(sys.argv[1], '')
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '')

def header(name):
    with open(OUT + name, encoding='utf-8') as f:
        return ''.join(l for l in f if l.startswith('#'))


def rows(name):
    with open(REF + name, newline='', encoding='utf-8') as f:
        return list(csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE))

def aromatic(smi):
    m = Chem.MolFromSmiles(smi)
    if m is None:
        return None, None
    return Chem.MolToSmiles(m, isomericSmiles=False, canonical=False), m

comp = rows('compounds.tsv')
dset = rows('smiles_dataset.tsv')
diff = {r['cas']: r for r in rows('diffusion_parameters.tsv')}
hen = {}
for r in rows('henry_law_constants.tsv'):
    hen.setdefault(r['cas'], {})[r['source']] = r
dsmiles = {r['cas']: r for r in dset}
smiles_header = header('smiles_dataset.tsv')
master_header = header('compounds_master.tsv')

# --- the SMILES data set
with open(OUT + 'smiles_dataset.tsv', 'w', encoding='utf-8', newline='') as f:
    f.write(smiles_header)
    f.write('cas\tname\tsmiles\n')
    for r in dset:
        a, _ = aromatic(r['smiles'])
        s = a if a else r['smiles']
        name = r['name'].replace('\t', ' ')
        f.write(f"{r['cas']}\t{name}\t{s}\n")

def klass(formula, mol, name, group):
    n = name.lower()
    if group == 'inorganic gas':
        return 'I'
    if formula:
        els = set(re.findall(r'[A-Z][a-z]?', formula))
        if 'C' not in els:
            return 'I'
        if els & {'Cl', 'Br', 'F', 'I'}:
            return 'C'
        if 'N' in els:
            return 'N'
        if els - {'C', 'H', 'O'}:
            return 'S'
        if 'O' not in els:
            return 'H'
        if mol is not None:
            if mol.HasSubstructMatch(Chem.MolFromSmarts('[OX2H]c')):
                return 'P'
            if mol.HasSubstructMatch(Chem.MolFromSmarts('[CX3](=O)[OX2H1]')):
                return 'A'
            if mol.HasSubstructMatch(Chem.MolFromSmarts('[CX3](=O)[OX2][#6]')):
                return 'E'
            if mol.HasSubstructMatch(Chem.MolFromSmarts('[CX3]=O')):
                return 'K'
        return 'O'
    if re.search(r'chlor|brom|fluoro|iod|ddt|ddd|dde|aldrin|dieldrin|endrin|heptachlor|endosulfan|toxaphene|mirex|kepone|silvex|mecoprop|captan|atrazine|simazine|alachlor|diuron|dioxin|trifluralin', n):
        return 'C'
    if re.search(r'nitro|diazo|amin|anil|azin|hydrazin|urea|carbam|indol|benzidin|tolidin|azobenz|carbaryl|propoxur|carbofuran|aldicarb|cygon|parathion|diazinon|glyphosate', n):
        return 'N'
    if re.search(r'sulf|thio|sultone', n):
        return 'S'
    if re.search(r'phenol|cresol|hydroxybiphenyl', n):
        return 'P'
    if re.search(r'phthalate|acetate', n):
        return 'E'
    if re.search(r'one$|aldehyde', n):
        return 'K'
    if group == 'HAP POM/PAH' or re.search(r'xylene|naphthal|limonene|butene|decahydro|fluoranthene|perylene|anthracene|pyrene', n):
        return 'H'
    return 'O'

def formula_of(mol):
    from rdkit.Chem.rdMolDescriptors import CalcMolFormula
    return CalcMolFormula(mol)

cols = ['cas', 'name', 'class', 'hap', 'smiles', 'smiles_source', 'mw', 'mw_source',
        'rho_kg_m3', 'rho_source', 'tb_K', 'tb_source',
        'antoine_A', 'antoine_B_K', 'antoine_C_K', 'antoine_Tmin_K', 'antoine_Tmax_K', 'antoine_source',
        'dippr_C1', 'dippr_C2', 'dippr_C3', 'dippr_C4', 'dippr_C5', 'dippr_Tmin_K', 'dippr_Tmax_K', 'dippr_source',
        'logkow', 'logkow_source', 'henry_Hxp_Pa', 'henry_source',
        'henry_tdep_A', 'henry_tdep_B_K', 'henry_tdep_source',
        'fuller_volume', 'vb_m3_mol', 'diffusion_source', 'unifac_published']
out = []
for r in comp:
    smi, ssrc = r['smiles'], 'IDENTIFIERS'
    if not smi and r['cas'] in dsmiles:
        smi, ssrc = dsmiles[r['cas']]['smiles'], 'SMILES_DATASET'
    a, mol = (aromatic(smi) if smi else (None, None))
    if smi and a is None:
        a = smi
    formula = r['formula'] or (formula_of(mol) if mol is not None else '')
    d = diff.get(r['cas'], {})
    rec = {
        'cas': r['cas'], 'name': r['name'].replace('\t', ' '),
        'class': klass(formula, mol, r['name'], r['list_group']),
        'hap': '1' if r['list_group'].startswith('HAP') else '0',
        'smiles': a or '', 'smiles_source': ssrc if a else '',
        'mw': r['MW_g_per_mol'], 'mw_source': r['MW_source'] if r['MW_g_per_mol'] else '',
        'rho_kg_m3': r['rho_liq_kg_per_m3'], 'rho_source': r['rho_liq_source'] if r['rho_liq_kg_per_m3'] else '',
        'tb_K': r['Tb_K'], 'tb_source': r['Tb_source'] if r['Tb_K'] else '',
        'antoine_A': r['antoine_A'], 'antoine_B_K': r['antoine_B_K'], 'antoine_C_K': r['antoine_C_K'],
        'antoine_Tmin_K': r['antoine_Tmin_K'] if r['antoine_A'] else '',
        'antoine_Tmax_K': r['antoine_Tmax_K'] if r['antoine_A'] else '',
        'antoine_source': r['antoine_source'] if r['antoine_A'] else '',
        'dippr_C1': r['dippr101_C1'], 'dippr_C2': r['dippr101_C2'], 'dippr_C3': r['dippr101_C3'],
        'dippr_C4': r['dippr101_C4'], 'dippr_C5': r['dippr101_C5'],
        'dippr_Tmin_K': r['dippr101_Tmin_K'] if r['dippr101_C1'] else '',
        'dippr_Tmax_K': r['dippr101_Tmax_K'] if r['dippr101_C1'] else '',
        'dippr_source': r['dippr101_source'] if r['dippr101_C1'] else '',
        'logkow': r['logKow'], 'logkow_source': r['logKow_source'] if r['logKow'] else '',
        'henry_Hxp_Pa': r['henry_Hxp_Pa_298K'], 'henry_source': r['henry_const_source'] if r['henry_Hxp_Pa_298K'] else '',
        'henry_tdep_A': r['henry_Tdep_A'], 'henry_tdep_B_K': r['henry_Tdep_B_K'],
        'henry_tdep_source': r['henry_Tdep_source'] if r['henry_Tdep_A'] else '',
        'fuller_volume': d.get('fuller_diffusion_volume_chemsep', ''),
        'vb_m3_mol': d.get('Vb_liq_m3_per_mol_chemsep', ''),
        'diffusion_source': 'CHEMSEP' if (d.get('fuller_diffusion_volume_chemsep') or d.get('Vb_liq_m3_per_mol_chemsep')) else '',
        'unifac_published': r['unifac_subgroups_ddbst'],
    }
    out.append(rec)

with open(OUT + 'compounds_master.tsv', 'w', encoding='utf-8', newline='') as f:
    f.write(master_header)
    f.write('\t'.join(['record'] + cols) + '\n')
    fixed = {'7664-41-7': 75, '7783-06-4': 592, '124-18-5': 763, '71-43-2': 95}
    # Records 1 to 8 hold no compound: a mixture names database record n by
    # the identifier -n, and -1 to -6 and -8 are the built-in solvents and
    # the reference oil. The first five compounds of compounds.tsv follow the
    # others, so that every other compound keeps the record number that saved
    # projects and compound lists hold.
    reserved = {1, 2, 3, 4, 5, 6, 7, 8, 75, 95, 466, 592, 763, 981}
    regular = [rec for rec in out if rec['cas'] not in fixed]
    for rec in out:
        if rec['cas'] in fixed:
            rec['record'] = str(fixed[rec['cas']])
    n = 0
    for rec in regular[5:] + regular[:5]:
        n += 1
        while n in reserved:
            n += 1
        rec['record'] = str(n)
    for rec in sorted(out, key=lambda x: int(x['record'])):
        f.write('\t'.join([rec['record']] + [rec[c] for c in cols]) + '\n')
print('compounds', len(out), 'last record', n)
